/* Ids of the contour dialogs (res/plot_contour.rc). */
#ifndef VP_PLOT_CONTOUR_H
#define VP_PLOT_CONTOUR_H

#define IDD_CONTLEV         1008
/* Numbers 1009 and 1013 are skipped, so a loop from the first control to the last would meet
   unnamed ids. */
#define IDC_CONTLEV_AUTO    1010
#define IDC_CONTLEV_UPDATE  1011
#define IDC_CONTLEV_TEXT    1012
#define IDC_CONTLEV_PREVIEW 1014
#define IDC_CONTLEV_MIN     1015
#define IDC_CONTLEV_MAX     1016

#define IDD_AUTOLEV         1024
#define IDC_AUTOLEV_COUNT   1025

#endif
