/* Resource ids of the macro dialogs and the preference dialogs, shared by
   notes_prefs.rc and the code. */
#ifndef VP_NOTES_PREFS_H
#define VP_NOTES_PREFS_H

/* Edit Macros / Exec Macro. */
#define IDD_MACROS          656
#define IDC_MAC_LIST        657
#define IDC_MAC_NEW         658
#define IDC_MAC_EDIT        659
#define IDC_MAC_RENAME      660
#define IDC_MAC_DELETE      661
#define IDC_MAC_IMPORT      662
#define IDC_MAC_EXPORT      663
#define IDC_MAC_CLOSE       664
#define IDC_MAC_EXEC        665

/* Macro Editor. */
#define IDD_MACROEDIT       688
#define IDC_MEDIT_TEXT      689
#define IDC_MEDIT_NAME      690

/* Preferences Settings. */
#define IDD_PREFS           1104
#define IDC_PREFS_TEXT      1105
#define IDC_PREFS_SAVE      1106
#define IDC_PREFS_FACTORY   1107
#define IDC_PREFS_LASTSAVED 1108
#define IDC_PREFS_IMPORT    1109

/* Display Preferences. */
#define IDD_DISPPREFS       1120
#define IDC_DISP_WIDTH      1121
#define IDC_DISP_HEIGHT     1122
#define IDC_DISP_DATAFMT    1123
#define IDC_DISP_SCALEFMT   1124

#endif
