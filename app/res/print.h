/* Ids of the printing dialogs (res/print.rc). */
#ifndef VP_PRINT_H
#define VP_PRINT_H

#define IDD_PRINTING            1056
#define IDC_PRINTING_TITLE      1057
#define IDC_PRINTING_PAGE       1058
/* The run follows the order of the window icons in resource.h, IDI_TEXT 257 to IDI_INTERP 265:
   each id here is the icon's number plus 802. A kind inserted in one run has to go into the other
   at the same place to keep that match. */
#define IDC_PRINTING_TEXT       1059   /* the kind icons, 1059-1067 */
#define IDC_PRINTING_NOTE       1060
#define IDC_PRINTING_IMAGE      1061
#define IDC_PRINTING_SURF       1062
#define IDC_PRINTING_LINE       1063
#define IDC_PRINTING_HIST       1064
#define IDC_PRINTING_VECT       1065
#define IDC_PRINTING_CONT       1066
#define IDC_PRINTING_INTERP     1067

#define IDD_PAGESETUP           1072
#define IDC_PAGE_LEFT           1073
#define IDC_PAGE_RIGHT          1074
#define IDC_PAGE_TOP            1075
#define IDC_PAGE_BOTTOM         1076
#define IDC_PAGE_HEADERLEFT     1077
#define IDC_PAGE_HEADERRIGHT    1078
#define IDC_PAGE_FOOTERLEFT     1079
#define IDC_PAGE_FOOTERRIGHT    1080
#define IDC_PAGE_CROPMARKS      1081

#endif
