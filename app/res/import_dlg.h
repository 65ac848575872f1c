/* Ids of the import dialogs and the column-import dialogs
   (res/import_dlg.rc). */
#ifndef VP_IMPORT_DLG_H
#define VP_IMPORT_DLG_H

/* Import File Format. */
#define IDD_IFORMAT         8192
/* Each dialog's controls count up from its own id. The dialogs from 8192 to 9984 lie 256 apart,
   but they are not listed in numeric order: Binary Columns is 9472, although it stands before Text
   Matrix, 8704. A new control takes a free number in its dialog's block. */
#define IDC_IFORMAT_FILE    8193
#define IDC_IFORMAT_LIST    8194
/* Binary Matrix. */
#define IDD_BMATRIX         8448
#define IDC_BMAT_FILE       8449
#define IDC_BMAT_NUMTYPE    8450
#define IDC_BMAT_3D         8451
#define IDC_BMAT_SWAP       8452
#define IDC_BMAT_SKIP       8453
#define IDC_BMAT_LAYERS     8454
#define IDC_BMAT_ROWS       8455
#define IDC_BMAT_COLS       8456
#define IDC_BMAT_VIEW       8457
#define IDC_BMAT_LAYERSLBL  8458
#define IDC_BMAT_ACTUAL     8459
#define IDC_BMAT_TRYING     8460
/* Binary Columns. */
#define IDD_BCOLUMNS        9472
#define IDC_BCOL_FILE       9473
#define IDC_BCOL_VIEW       9474
/* The column dialog does not repeat the matrix dialog's offsets: swap is base plus 3 here and base
   plus 4 there, so code shared by the two has to go by name. */
#define IDC_BCOL_SWAP       9475
#define IDC_BCOL_NUMTYPE    9476
#define IDC_BCOL_SKIP       9477
#define IDC_BCOL_ROWS       9478
#define IDC_BCOL_COLS       9479
#define IDC_BCOL_ACTUAL     9480
#define IDC_BCOL_TRYING     9481
/* Text Matrix. */
#define IDD_TMATRIX         8704
#define IDC_TMAT_ESTIMATE   8705
#define IDC_TMAT_FILE       8706
#define IDC_TMAT_VIEW       8707
#define IDC_TMAT_3D         8708
#define IDC_TMAT_TABLE      8709
#define IDC_TMAT_HEADER     8710
#define IDC_TMAT_LAYERS     8711
#define IDC_TMAT_ROWS       8712
#define IDC_TMAT_COLS       8713
#define IDC_TMAT_LAYERSLBL  8714
/* Text Columns. */
#define IDD_TCOLUMNS        9728
#define IDC_TCOL_VIEW       9729
#define IDC_TCOL_STRICT     9730
#define IDC_TCOL_TITLES     9731
#define IDC_TCOL_ESTIMATE   9732
#define IDC_TCOL_DELIM      9733
#define IDC_TCOL_HEADER     9734
#define IDC_TCOL_ROWS       9735
#define IDC_TCOL_COLS       9736
/* The file field comes last here, at base plus 9, while Text Matrix has it at base plus 2. */
#define IDC_TCOL_FILE       9737
/* Multiple Records. */
#define IDD_RECORDS         8960
#define IDC_REC_FILE        8961
#define IDC_REC_MULTI       8962
#define IDC_REC_ALL         8963
#define IDC_REC_PROMPT      8964
#define IDC_REC_SINGLE      8965
/* View File. */
#define IDD_VIEWFILE        9216
#define IDC_VIEW_FILE       9217
#define IDC_VIEW_TEXT       9218
/* Slices. */
#define IDD_SLICES          9984
#define IDC_SLICE_FILE      9985
#define IDC_SLICE_LAYERS    9986
#define IDC_SLICE_ROWS      9987
#define IDC_SLICE_COLS      9988
/* The XY, XZ and YZ ids form one run, 9989 to 9991, so they can be handled as a range. */
#define IDC_SLICE_XY        9989
#define IDC_SLICE_XZ        9990
#define IDC_SLICE_YZ        9991
#define IDC_SLICE_LIST      9992
#define IDC_SLICE_TITLE     9993

/* Select Column(s). */
#define IDD_SELCOLS         800
/* From here on the dialogs start only 16 apart: this one has the numbers up to 815, of which 814
   and 815 are still free before Data Placement. */
#define IDC_SELC_FILE       801
#define IDC_SELC_DIMS       802
#define IDC_SELC_X          803
#define IDC_SELC_Y          804
#define IDC_SELC_DATA       805
#define IDC_SELC_TARGET     806
#define IDC_SELC_PLACE      807
#define IDC_SELC_BACK       808
#define IDC_SELC_FILL       809
#define IDC_SELC_CONFIGURE  810
#define IDC_SELC_SPECIFY    811
#define IDC_SELC_METHOD     812
#define IDC_SELC_VIEW       813
/* Data Placement. */
#define IDD_PLACE           816
#define IDC_PLACE_LAST      817
#define IDC_PLACE_SUM       818
#define IDC_PLACE_AVERAGE   819
#define IDC_PLACE_VALUE     820
/* Target Matrix Parameters. */
#define IDD_TARGET          832
#define IDC_TGT_XNAME       833
#define IDC_TGT_YNAME       834
/* From here to YSTEP each y id is its x partner plus 5: XCMIN 835 and YCMIN 840, XSTEP 839 and
   YSTEP 844. */
#define IDC_TGT_XCMIN       835
#define IDC_TGT_XCMAX       836
#define IDC_TGT_XMIN        837
#define IDC_TGT_XMAX        838
#define IDC_TGT_XSTEP       839
#define IDC_TGT_YCMIN       840
#define IDC_TGT_YCMAX       841
#define IDC_TGT_YMIN        842
#define IDC_TGT_YMAX        843
#define IDC_TGT_YSTEP       844
#define IDC_TGT_YPOINTS     845
#define IDC_TGT_DATA        846
#define IDC_TGT_DCMIN       847
#define IDC_TGT_DCMAX       848
#define IDC_TGT_DLOW        849
#define IDC_TGT_DHIGH       850
#define IDC_TGT_DNAME       851
#define IDC_TGT_ACTUAL      852
/* The points pair lies outside the plus 5 pattern: x is 853, y is 845. */
#define IDC_TGT_XPOINTS     853
#define IDC_TGT_ROUNDED     854

#endif
