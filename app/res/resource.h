/* Resource ids of velplot3, shared by the resource script and the code. */
#ifndef VP_RESOURCE_H
#define VP_RESOURCE_H

/* Program icon. */
#define IDI_VELPLOT3        256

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
#define IDC_MDICLIENT       32639
#define IDM_FIRSTCHILD      32769

/* Menu commands of the frame menu (the whole table is 1-137). */
#define IDM_NEW             1
#define IDM_OPEN            2
#define IDM_DISPLAYPREFS    7
#define IDM_EXIT            9
#define IDM_SETTINGS        17
#define IDM_PASTEAS         20
#define IDM_TOOLBAR         27
#define IDM_PREFFONT        31
#define IDM_EDITMACROS      39
#define IDM_MATHLINK        46
#define IDM_MACROHELP       48
#define IDM_ABOUT           50
#define IDM_STATUSBAR       53
#define IDM_PALETTE_OFF     66
#define IDM_PALETTE_HORZ    67
#define IDM_PALETTE_VERT    68
#define IDM_PALETTE_FLOAT   69

/* Numbered message texts of the error box. */
#define IDS_NOTIMPL_ID      65280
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

#endif
