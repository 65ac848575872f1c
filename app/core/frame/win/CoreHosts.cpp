#include "core/frame/win/CoreHosts.h"

#include "core/model/win/Plan.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/TBar.h"
#include "core/frame/win/Command.h"
#include "core/menus/win/Menu.h"
#include "plot/color/win/ClrPalette.h"
#include "tools/strips/win/StripRows.h"
#include "tools/strips/win/StripText.h"
#include "core/sheet/win/Text.h"
#include "core/base/win/File.h"
#include "core/feedback/win/MSG.h"
#include "core/feedback/win/PROG.h"

void CORE_InstallWin32Hosts(void)
{
    MSG_InstallWin32Host();
    PROG_InstallWin32Host(BHBar_SetText, BHBar_Progress);   // progress on the status bar
    Plan_InstallWin32Host();   // also the invalidation of deferred windows
    // The members of the window list that live in families above the
    // model: the tool bar, the spreadsheet's save question and the save.
    PlanHost host = *Plan_Host();
    host.tbar_refresh = TBar_Refresh;
    host.query_save = Text_QuerySavePlan;
    host.save_dataset = CC_SaveWindow;
    host.dataset_list_changed = gwc_note_list_changed;   // a renamed dataset, to the notebook strip
    Plan_SetHost(&host);
    // The tool bar changes the class menu with its strips, and the menus
    // grey what the command table leaves empty; both sit below the frame.
    const TBarMenuHooks menus = {MENU_FindToolsPopup, MENU_InstallClassMenu};
    TBar_SetMenuHooks(&menus);
    TBar_SetStripRows(gwc_StripRows);   // the strips the tool bar holds
    MENU_SetCommandGreyer(CC_GreyEmptyCommands);
    // The colour module sits above the bars and the menus.
    BHBar_SetPaletteSelector(CLR_SelectWindowPalette);
    MENU_SetTablePreview(CLR_PreviewMenuTable);
    FILE_InstallWin32PathConverter();
}
