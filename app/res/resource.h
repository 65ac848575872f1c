/* Resource ids of velplot3, shared by the resource script and the code. */
#ifndef VP_RESOURCE_H
#define VP_RESOURCE_H

/* Icons: program (frame), spreadsheet, notebook. */
#define IDI_VELPLOT3        256
// The window icons run on from here: 259 to 265, defined further down, complete the series. The
// kind icons of the printing dialog keep the same order.
#define IDI_TEXT            257
#define IDI_NOTE            258

/* Menus: frame alone; Text, Line and Vect windows; notebook; other plots. */
#define IDR_MENU_FRAME      32592
#define IDR_MENU_DOC        32593
#define IDR_MENU_NOTE       32594
#define IDR_MENU_PLOT       32595

/* Accelerator tables: frame, Text windows, Note windows, plot windows. */
#define IDR_ACCEL_FRAME     32528
#define IDR_ACCEL_TEXT      32529
#define IDR_ACCEL_NOTE      32530
#define IDR_ACCEL_PLOT      32531

/* Child ids of the frame. */
#define IDC_PALETTE         32636
#define IDC_TOOLBAR         32637
#define IDC_STATUSBAR       32638
#define IDC_MDICLIENT       32639
// An MDI client numbers its children upward from the first id it is given, and the window menu
// lists nine of them. The tenth number, 32769 + 9 = 32778, is therefore the entry for more
// windows. The first id has to stay above the other command ids, here at most 32591, or a child
// would answer to a command's number.
#define IDM_FIRSTCHILD      32769
#define IDM_MOREWINDOWS     32778

/* The frame command table, ids 1-137 (ids without a name are empty). */
#define IDM_NEW                 1
// The plot windows also use these numbers directly: surf_command compares with 45 and subtracts 76
// and 92, vect_command compares with 132 and subtracts 124. Renumbering those commands means
// changing that arithmetic too.
#define IDM_OPEN                2
#define IDM_SAVE                3
#define IDM_SAVEAS              4
#define IDM_CLOSE               5
#define IDM_CLOSEALL            6
#define IDM_DISPLAYPREFS        7
#define IDM_PRINT               8
#define IDM_EXIT                9
#define IDM_PAGESETUP           10
#define IDM_PRINTERSETUP        11
#define IDM_CUT                 12
#define IDM_COPY                13
#define IDM_PASTE               14
#define IDM_CLEAR               15
#define IDM_FONT                16
#define IDM_SETTINGS            17
#define IDM_SYNCHRONIZE         18
#define IDM_COPYAS              19
#define IDM_PASTEAS             20
#define IDM_NEWIMAGE            21
#define IDM_NEWINTERP           22
#define IDM_NEWLINE             23
#define IDM_NEWCONTOUR          24
#define IDM_NEWSURFACE          25
#define IDM_NEWVECTOR           26
#define IDM_TOOLBAR             27
#define IDM_IMAGESIZE           28
#define IDM_ATTRIBUTES          29
#define IDM_EXTRACT             30
#define IDM_PREFFONT            31
#define IDM_GENSCALES           32
#define IDM_SEENOTEBOOK         33
#define IDM_CALCNOTES           34
#define IDM_SMOOTH              35
#define IDM_RESAMPLE            36
#define IDM_FILLMISSING         37
#define IDM_CREATEMACRO         38
#define IDM_EDITMACROS          39
#define IDM_TILE                40
#define IDM_CASCADE             41
#define IDM_ARRANGE             42
#define IDM_FOCUSSTRIP          44
#define IDM_MOVESURFACE         45
#define IDM_MATHLINK            46
#define IDM_RESIZESURFACE       47
#define IDM_MACROHELP           48
#define IDM_ABOUT               50
#define IDM_CUSTOMCOLORTABLES   51
#define IDM_STATUSBAR           53
#define IDM_TOOL_SELECT         57
#define IDM_TOOL_MINMAX         58
#define IDM_TOOL_FIDDLE         59
#define IDM_TOOL_RESIZE         60
#define IDM_TOOL_OVERLAY        61
#define IDM_TOOL_AXIS           62
#define IDM_TOOL_LABEL          63
#define IDM_TOOL_CONTOUR        64
#define IDM_TOOL_VECTOR         65
#define IDM_PALETTE_OFF         66
#define IDM_PALETTE_HORZ        67
#define IDM_PALETTE_VERT        68
#define IDM_PALETTE_FLOAT       69
#define IDM_SHOWSELECTION       70
#define IDM_LOCKSELECTION       71
#define IDM_PLOTROW             72
#define IDM_PLOTCOLUMN          73
#define IDM_REPLOT              74
#define IDM_DATASETMINMAX       75
#define IDM_CONTOURDASHES       76
// The six surface types have to stay in this order and without gaps, because the type is the id
// minus 76. The first three, 77 to 79, give types 1 to 3; the last three are those refused when
// DisplayDepth is 1.
#define IDM_SURF_WIREFRAME      77
#define IDM_SURF_BW             78
#define IDM_SURF_HIRESBW        79
#define IDM_SURF_COLOR          80
#define IDM_SURF_FRAMEDCOLOR    81
#define IDM_SURF_HIRESCOLOR     82
#define IDM_SURFACEPARAMS       83
#define IDM_FITTOWINDOW         84
#define IDM_IMAGESIZEDLG        85
#define IDM_SHOWAXES            86
#define IDM_ROWAXIS             87
#define IDM_COLUMNAXIS          88
#define IDM_DATAAXIS            89
#define IDM_COLORBARAXIS        90
#define IDM_IMAGETITLE          91
// The axis type is the id minus 92, so this entry has to remain the lowest: it gives type 0, and
// 93 to 96 give 1 to 4.
#define IDM_SURFAXIS_NONE       92
#define IDM_SURFAXIS_ORIGIN     93
#define IDM_SURFAXIS_LEFT       94
#define IDM_SURFAXIS_RIGHT      95
#define IDM_SURFAXIS_DOUBLE     96
#define IDM_MOREMACROS          97
#define IDM_COLORBAR            98
#define IDM_SURFACEDECOR        102
#define IDM_SURFACESCALING      103
#define IDM_FIXASPECT           104
#define IDM_FITOVERLAYS         107
#define IDM_NEWHISTOGRAM        109
#define IDM_RESETMINMAX         110
#define IDM_UPDATEALL           111
#define IDM_OUTLIERCOLORS       112
#define IDM_COLORHISTOGRAM      113
#define IDM_COLORTABLE_NONE     115
#define IDM_RESTORECOLORTABLE   116
#define IDM_FIDDLE_STRETCH      118
#define IDM_FIDDLE_WHITE        119
#define IDM_FIDDLE_BLACK        120
#define IDM_FIDDLE_DRAG         121
#define IDM_FIDDLE_ROTATE       122
#define IDM_COUNTAXIS           123
// The arrow style is the id minus 124, so this first one is style 1 and IDM_ARROW_PLAIN, 130, is
// style 6.
#define IDM_ARROW_BLACKHEAD     125
#define IDM_ARROW_WHITEHEAD     126
#define IDM_ARROW_BLACKHEADSAME 127
#define IDM_ARROW_ROUNDHEAD     128
#define IDM_ARROW_WEDGE         129
#define IDM_ARROW_PLAIN         130
#define IDM_VECT_HORIZONTAL     131
#define IDM_VECT_VERTICAL       132
#define IDM_CONTOURSMOOTH       134
#define IDM_CONTOURCOLOR        135
#define IDM_CONTOURLEVELS       136
#define IDM_CONTOURLABELFONT    137
// The upper end of the table, equal to the last named command. A command added at 138 has to raise
// it.
#define IDM_LAST                137

/* Commands outside the table: stored macros 0-9, colour tables 0-31. */
#define IDM_MACRO_FIRST         32544
// Subtracting the first id gives the slot: 32553 - 32544 = 9. Both range ends are inclusive, so
// ten macros fit, and 32554 to 32559 have no name before the colour tables begin.
#define IDM_MACRO_LAST          32553
#define IDM_COLORTABLE_FIRST    32560
#define IDM_COLORTABLE_LAST     32591
#define IDS_TOOLHINT            32703

/* Numbered message texts of the error box. */
#define IDS_NOTIMPL_ID      65280
// String resources have 16-bit ids and are stored in blocks of sixteen; 65280 starts such a block,
// and IDS_NOBITMAP, 65296, starts the next.
#define IDS_NOTIMPL         65281
#define IDS_NOLOADMENU      65282
#define IDS_NOSETMENU       65283
#define IDS_NOMDIWINDOW     65284
#define IDS_NOWINDOW        65285
#define IDS_NOREGCLASS      65286
#define IDS_NOFONT          65287
#define IDS_NOMALLOC        65288
#define IDS_NODIALOG        65289
#define IDS_NOPALETTE       65290
#define IDS_NOSELPALETTE    65291
#define IDS_NOREALIZE       65292
#define IDS_NOANIMATE       65293
#define IDS_NOPALENTRIES    65294
#define IDS_NOMEMORY        65295
#define IDS_NOBITMAP        65296
#define IDS_NOBITBLT        65297
#define IDS_PATHNAME        65298
#define IDS_NOCOPY          65299
#define IDS_NOMACRO         65300

/* Bitmaps: splash pictures, tool palette (tool n at base + n), busy pattern,
   spin arrows (normal, pressed, disabled). */
#define IDB_SPLASH_LEFT     1142
#define IDB_SPLASH_TITLE    1144
#define IDB_TOOL_NORMAL     272
#define IDB_TOOL_PRESSED    288
#define IDB_TOOL_GREYED     304
// This base is 15 above the greyed one, where the others are 16 apart, so the set cannot be
// reached by adding 16 each time. Tool 1 falls on bitmap 320, which is also the number of the
// first surface cursor; both can exist, since bitmaps and cursors are separate resource types.
#define IDB_TOOL_ABSENT     319
/* Cursors of the surface tools and their status texts (same numbers). */
#define IDC_SURF_ROTATE     320
#define IDC_SURF_GRIP       321
#define IDC_SURF_RESIZE_XZ  322
#define IDC_SURF_RESIZE_XY  323
#define IDB_BUSY            32766
// Each direction runs normal, pressed, disabled, and a down arrow is its up partner plus 3:
// pressed is 12290 and 12293.
#define IDB_ARROW_UP        12289
#define IDB_ARROW_UP_PRESSED 12290
#define IDB_ARROW_UP_DISABLED 12291
#define IDB_ARROW_DOWN      12292
#define IDB_ARROW_DOWN_PRESSED 12293
#define IDB_ARROW_DOWN_DISABLED 12294

/* Style bits of the numeric edit controls "FloatEdit" and "IntegerEdit". */
#define CCS_UPDOWN          0x1
// Each style is a single bit, so they combine with OR: up-down with a border is 0x1 | 0x4 = 0x5.
// The next free bit is 0x40. Only the low sixteen bits of a window style are open to a control
// class; the upper half belongs to Windows. The common controls define other CCS_ styles with
// overlapping values, so these names are not for use there.
#define CCS_NOTIFYONCHANGE  0x2
#define CCS_BORDER          0x4
#define CCS_WARPONERROR     0x8
#define CCS_ALLOWNANINPUT   0x10
#define CCS_ALLOWBLANK      0x20

/* Smoothing, resampling and generated scales dialogs and their controls. */
#define IDD_SMOOTH          576
#define IDC_SMOOTH_PASSES   577
#define IDD_SCALE           880
#define IDC_SCALE_COLS      881
#define IDC_SCALE_ROWS      882
// The three column ids repeat the row ids plus 3: first is 883 and 886, step is 885 and 888.
#define IDC_SCALE_ROWFIRST  883
#define IDC_SCALE_ROWLAST   884
#define IDC_SCALE_ROWSTEP   885
#define IDC_SCALE_COLFIRST  886
#define IDC_SCALE_COLLAST   887
#define IDC_SCALE_COLSTEP   888
#define IDD_RESMP           896
#define IDC_RESMP_COLS      897
#define IDC_RESMP_ROWS      898
#define IDC_RESMP_ROWZOOM   899
#define IDC_RESMP_COLZOOM   900
#define IDC_RESMP_NEWROWS   901
#define IDC_RESMP_NEWCOLS   902
#define IDC_RESMP_GRID      903
#define IDC_RESMP_LINEAR    904
#define IDC_RESMP_QUADRATIC 905
#define IDC_RESMP_CUBIC     906
#define IDD_GRID            912
// Taken as an offset from 913, bit 0 is set when the first word is LOG and bit 1 when the second
// is: LINLOG is 915 - 913 = 2, LOGLOG is 3.
#define IDC_GRID_LINLIN     913
#define IDC_GRID_LOGLIN     914
#define IDC_GRID_LINLOG     915
#define IDC_GRID_LOGLOG     916

/* Fill missing data and kriging dialogs and their controls. */
#define IDD_FILL            752
#define IDC_FILL_NONE       753
#define IDC_FILL_NEAREST    754
#define IDC_FILL_LINEAR     755
#define IDC_FILL_KERNEL     756
#define IDC_FILL_WEIGHTED   757
#define IDC_FILL_KRIGING    758
#define IDC_FILL_DIRECTION  759
#define IDC_FILL_WPARAMS    760
#define IDC_FILL_KPARAMS    761
#define IDC_FILL_TEST       763
#define IDC_FILL_VALUE      764
#define IDC_FILL_MISSING    765
#define IDC_FILL_GROUP      766
#define IDD_WFILL           768
// The four models have the same order here and in the kriging dialog, exactly 16 apart: linear is
// 769 and 785, Gaussian 772 and 788.
#define IDC_WFILL_LINEAR    769
#define IDC_WFILL_SPHERICAL 770
#define IDC_WFILL_EXPONENT  771
#define IDC_WFILL_GAUSSIAN  772
#define IDC_WFILL_PRESERVE  773
#define IDC_WFILL_RANGE     774
#define IDC_WFILL_GROUP     775
#define IDC_WFILL_RANGELBL  776
#define IDD_KRIG            784
#define IDC_KRIG_LINEAR     785
#define IDC_KRIG_SPHERICAL  786
#define IDC_KRIG_EXPONENT   787
#define IDC_KRIG_GAUSSIAN   788
#define IDC_KRIG_COLRANGE   789
#define IDC_KRIG_SILL       790
#define IDC_KRIG_NUGGET     791
#define IDC_KRIG_ROWRANGE   792
#define IDC_KRIG_SAMPLES    793
#define IDC_KRIG_VARIANCE   794
#define IDC_KRIG_STATS      795
#define IDD_KSTAT           864
#define IDC_KSTAT_SAMPLES   865
#define IDC_KSTAT_LARGEST   866
#define IDC_KSTAT_SMALLEST  867
#define IDC_KSTAT_COLBLOCK  868
#define IDC_KSTAT_ROWBLOCK  869
#define IDC_KSTAT_LAYBLOCK  870
#define IDC_KSTAT_TIME      871

/* General dialogs and their controls. */
#define IDD_NEW             512
#define IDC_NEW_NAME        513
#define IDC_NEW_ROWS        514
#define IDC_NEW_COLS        515
#define IDC_NEW_ZERO        516
#define IDC_NEW_ONE         517
#define IDD_PROMPT          520
#define IDC_PROMPT_TEXT     521
#define IDC_PROMPT_EDIT     522
#define IDD_MINMAX          544
#define IDC_MINMAX_DATAMIN  545
#define IDC_MINMAX_DATAMAX  546
#define IDC_MINMAX_MIN      547
#define IDC_MINMAX_MAX      548
#define IDC_MINMAX_ACTUAL   101
// 103 and 104 are also menu commands, IDM_SURFACESCALING and IDM_FIXASPECT. A dialog's controls
// report to the dialog's own procedure, so the numbers meet only if one handler serves both.
#define IDC_MINMAX_CURRENT  103
#define IDC_MINMAX_HEADMIN  104
#define IDC_MINMAX_HEADMAX  105
#define IDD_ABOUT           736
#define IDC_ABOUT_ICON      737
#define IDC_ABOUT_TITLE     738
#define IDC_ABOUT_VERSION   739
#define IDC_ABOUT_SPECIAL   740
#define IDC_ABOUT_NOTICE    741
#define IDC_ABOUT_SUPPORT   743
#define IDD_ATTR            928
#define IDC_ATTR_NAME       929
// The y name comes before the x name here, the reverse of the target matrix dialog in
// import_dlg.h.
#define IDC_ATTR_YNAME      930
#define IDC_ATTR_XNAME      931
#define IDC_ATTR_ROWS       932
#define IDC_ATTR_COLS       933
#define IDC_ATTR_DATAFMT    934
#define IDC_ATTR_SCALEFMT   935
#define IDC_ATTR_FILE       936
#define IDD_SUPPORT         992
#define IDC_SUP_VERSION     993
#define IDC_SUP_OS          994
#define IDC_SUP_VIDEO       995
#define IDC_SUP_DRIVER      996
#define IDC_SUP_PRINTER     997
#define IDC_SUP_SAVE        998
// Each label is its value field plus 6: 993 and 999 for the version, up to 997 and 1003 for the
// printer.
#define IDC_SUP_VERSIONLBL  999
#define IDC_SUP_OSLBL       1000
#define IDC_SUP_VIDEOLBL    1001
#define IDC_SUP_DRIVERLBL   1002
#define IDC_SUP_PRINTERLBL  1003
#define IDD_QUERY           1152
#define IDC_QUERY_ICON      1153
#define IDC_QUERY_TEXT      1154
#define IDC_QUERY_NO        1155
#define IDC_QUERY_NOTOALL   1156

/* Axis Labels (608) and Tickmarks (640) dialogs. */
#define IDD_AXIS            608
// These controls run to 625, past the sixteen numbers that end at 623, so the tickmark dialog
// starts at 640 rather than 624.
#define IDC_AXIS_INCREMENT  609
#define IDC_AXIS_INTERVALS  610
#define IDC_AXIS_DATAMAX    611
#define IDC_AXIS_DATAMIN    612
#define IDC_AXIS_BOUNDMIN   613
#define IDC_AXIS_BOUNDMAX   614
#define IDC_AXIS_FIRST      615
#define IDC_AXIS_LAST       616
#define IDC_AXIS_NINTERVALS 618
#define IDC_AXIS_MAJORS     619
#define IDC_AXIS_MINORS     620
#define IDC_AXIS_FORMAT     621
#define IDC_AXIS_NAME       622
#define IDC_AXIS_TICKMARKS  623
#define IDC_AXIS_AUTO       624
#define IDC_AXIS_SPACING    625
#define IDD_TICK            640
#define IDC_TICK_IN         641
#define IDC_TICK_OUT        642
#define IDC_TICK_GRID       643
#define IDC_TICK_MIRROR     644
#define IDC_TICK_MAJORWIDTH 645
#define IDC_TICK_MINORWIDTH 646
#define IDC_TICK_MAJORLEN   647
#define IDC_TICK_MINORLEN   648

/* Plot window icons: raster image, surface, line, histogram, vector,
   contour, interpolated image. */
#define IDI_IMAGE           259
#define IDI_SURF            260
#define IDI_LINE            261
#define IDI_HIST            262
#define IDI_VECT            263
#define IDI_CONT            264
#define IDI_INTERP          265

/* Colour-table dialogs and their controls. */
#define IDD_CTAB            944
// List, edit, rename, delete, import, export and close keep the order of the macro list dialog in
// notes_prefs.h, each 288 higher: the list is 657 there and 945 here.
#define IDC_CTAB_LIST       945
#define IDC_CTAB_DUP        946
#define IDC_CTAB_EDIT       947
#define IDC_CTAB_RENAME     948
#define IDC_CTAB_DELETE     949
#define IDC_CTAB_IMPORT     950
#define IDC_CTAB_EXPORT     951
#define IDC_CTAB_CLOSE      952
#define IDC_CTAB_APPLY      953
#define IDD_OUTL            976
// The low ids repeat the black, white, end order of the high ones 3 numbers on: 977 and 980 are
// the black pair.
#define IDC_OUTL_HIGHBLACK  977
#define IDC_OUTL_HIGHWHITE  978
#define IDC_OUTL_HIGHEND    979
#define IDC_OUTL_LOWBLACK   980
#define IDC_OUTL_LOWWHITE   981
#define IDC_OUTL_LOWEND     982

// The link dialog.
#define IDD_MLINK           1040
#define IDC_MLINK_EDIT      1041
#define IDC_MLINK_STATUS    1042
#define IDC_MLINK_CONNECT   1043
#define IDC_MLINK_DISCONNECT 1044

#endif
