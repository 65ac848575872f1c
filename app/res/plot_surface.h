/* Ids of the surface dialogs (res/plot_surface.rc). */
#ifndef VP_PLOT_SURFACE_H
#define VP_PLOT_SURFACE_H

#define IDD_SPARM           560
/* NROWS and ROWS, 561 and 570, are different controls, as are NCOLS and COLS, 562 and 571. */
#define IDC_SPARM_NROWS     561
#define IDC_SPARM_NCOLS     562
#define IDC_SPARM_ROWSPACE  563
#define IDC_SPARM_COLSPACE  564
#define IDC_SPARM_ROWCOUNT  565
#define IDC_SPARM_COLCOUNT  566
#define IDC_SPARM_PARALLAX  567
#define IDC_SPARM_COLORVAR  568
#define IDC_SPARM_AVERAGE   569
#define IDC_SPARM_ROWS      570
#define IDC_SPARM_COLS      571

#define IDD_SDECO           672
/* Skirt and back each have their index control at the next number: 673 with 674, 675 with 676. */
#define IDC_SDECO_SKIRT     673
#define IDC_SDECO_SKIRTIDX  674
#define IDC_SDECO_BACK      675
#define IDC_SDECO_BACKIDX   676
#define IDC_SDECO_GRID      677

#define IDD_SSCAL           720
/* Each column id is its row partner plus 1, up to COLSIZE, 726. */
#define IDC_SSCAL_NROWS     721
#define IDC_SSCAL_NCOLS     722
#define IDC_SSCAL_ROWZOOM   723
#define IDC_SSCAL_COLZOOM   724
#define IDC_SSCAL_ROWSIZE   725
#define IDC_SSCAL_COLSIZE   726
#define IDC_SSCAL_HEIGHT    727

#endif
