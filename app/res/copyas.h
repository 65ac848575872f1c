/* Ids of the Copy As / Paste As dialog (res/copyas.rc). */
#ifndef VP_COPYAS_H
#define VP_COPYAS_H

#define IDD_COPYAS          1088
#define IDC_COPYAS_SOURCE   1089
#define IDC_COPYAS_TARGET   1090
#define IDC_COPYAS_LABEL    1091

#endif
