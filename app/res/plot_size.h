/* Ids of the Image Size dialog (res/plot_size.rc). */
#ifndef VP_PLOT_SIZE_H
#define VP_PLOT_SIZE_H

#define IDD_ISIZE           592
#define IDC_ISIZE_ROWS      593
#define IDC_ISIZE_COLS      594
#define IDC_ISIZE_ZOOMV     597
#define IDC_ISIZE_ZOOMH     598
#define IDC_ISIZE_HEIGHT    599
#define IDC_ISIZE_WIDTH     600

#endif
