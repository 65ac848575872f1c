/*
 * Keeps a sorted list of the library's macro names in memory, so that asking whether a macro
 * exists needs no file access. MAC_LoadList must run first; until then stores, deletes and renames
 * still reach the library file, but there is no list to update. A change goes to the library
 * first, then the list is patched and sorted again rather than read afresh. The version counter
 * tells holders of an older copy of the names that a change was made.
 */
#include "macro/library/MacList.h"

#include <cstdlib>
#include <cstring>

#include "core/base/AppExit.h"
#include "core/base/Str.h"
#include "core/base/StrList.h"
#include "macro/library/MacLib.h"

// Owned here and null until MAC_LoadList creates it and again after the exit handler, so the
// functions below test it before use.
static StringList *g_names;
static int g_version;

// Clearing the pointer makes calls that come later in the shutdown see "no list" instead of freed
// memory.
static void free_list(void)
{
    StrList_Free(g_names);
    g_names = nullptr;
}

static void sort_list(void)
{
    if (g_names)
        StrList_SortNoCase(g_names, 1);
}

int MAC_LoadList(void)
{
    // Creation and handler registration share this test, so a list that exists already is not
    // registered for freeing a second time.
    if (!g_names) {
        g_names = StrList_New(100, 1000);
        if (g_names)
            App_AddExitHandler(free_list);
    }
    if (!g_names)
        return -1;
    char path[MACLIB_PATH_MAX];
    // This test has to come before MacLib_ListNames. A damaged library reads as absent there and
    // would give -1, which the caller answers by installing the samples.
    if (MacLib_IsDamaged(MacLib_Path(path)))
        return MAC_LIBRARY_DAMAGED;
    int r = MacLib_ListNames(g_names);
    sort_list();
    return r;
}

// Hands out the live list, not a copy: its contents change with later stores, deletes and renames,
// and it must not be freed by the caller.
const StringList *MAC_List(void) { return g_names; }
int MAC_ListVersion(void) { return g_version; }

int MAC_Store(const char *name, const char *text, int length)
{
    if (!name || !text)
        return -1;
    char *converted = STR_ToCrLf(text);
    const char *store = converted ? converted : text;
    // The conversion can lengthen the text, so the caller's length no longer fits: "a\nb" has 3
    // bytes but is stored as 4. The given length counts just when there is no converted copy.
    int store_len = converted ? static_cast<int>(std::strlen(converted)) : length;
    char path[MACLIB_PATH_MAX];
    int ref = MacLib_Store(name, store, store_len, MacLib_Path(path));
    std::free(converted);
    if (ref < 0)
        return -1;
    ++g_version;
    // Overwriting an existing macro raises the version too, but must not put its name into the
    // list twice.
    if (g_names && StrList_Find(g_names, name) < 0)
        StrList_Add(g_names, name);
    sort_list();
    return ref;
}

// Answers from the list, not the file, so the result is 0 before MAC_LoadList even for a macro the
// library holds.
int MAC_Exists(const char *name) { return g_names && name && StrList_Find(g_names, name) >= 0 ? 1 : 0; }

void MAC_DeleteMacro(const char *name)
{
    char path[MACLIB_PATH_MAX];
    MacLib_Delete(name, MacLib_Path(path));
    ++g_version;
    if (g_names && name)
        StrList_Remove(g_names, name);
    sort_list();
}

int MAC_RenameMacro(const char *old_name, const char *new_name)
{
    char path[MACLIB_PATH_MAX];
    // A refusal by the library leaves the list and the version as they were, so the two stay in
    // agreement with the file.
    if (MacLib_Rename(old_name, MacLib_Path(path), new_name) != 0)
        return -1;
    ++g_version;
    if (g_names) {
        StrList_Remove(g_names, old_name);
        if (StrList_Find(g_names, new_name) < 0)
            StrList_Add(g_names, new_name);
    }
    sort_list();
    return 0;
}

// The sample macros, in the form the Create Macro generators write.
const MacSample MAC_Samples[4] = {
    {"MakeWaves",
     "* MakeWaves: two wave sources, each y = sin(2r)/r,\r\n"
     "* one at the centre of the grid and one at its corner,\r\n"
     "* on a grid of 66 columns and 60 rows spaced 0.01 to 12.36\r\n"
     "* across and 0.01 to 12.38 down.\r\n"
     "_b = rowscales(colscales(ones(66,60),0.01,12.36),0.01,12.38)\r\n"
     "_one = pow(((x(_b)-12.566)*(x(_b)-12.566)+(y(_b)-6.28)*(y(_b)-6.28)),-0.5)"
     "*sin(2.*sqrt((x(_b)-12.566)*(x(_b)-12.566)+(y(_b)-6.28)*(y(_b)-6.28)))\r\n"
     "_two = pow(x(_b)*x(_b)+y(_b)*y(_b),-.4)*sin(3.*sqrt(x(_b)*x(_b)+y(_b)*y(_b)))\r\n"
     "waves = 0.8*_two+_one\r\n"
     "plot = interpolated(\"waves\")\r\n"
     "* Close the working arrays\r\n"
     "user_interactive = false\r\n"
     "call close(\"_b\")\r\n"
     "call close(\"_one\")\r\n"
     "call close(\"_two\")\r\n"},
    {"MakeSaddleData", "Saddle=(r(zeros(100,100))-50)**2 - (c(zeros(100,100))-50)**2"},
    {"Grayscale_Image",
     "* Image macro - created by  Veltrix\r\n"
     "* Name of macro: Grayscale_Image\r\n"
     "user_interactive = false\r\n"
     "image_axes = true\r\n"
     "image_v = 200\r\n"
     "image_h = 200\r\n"
     "image_margintop = 76\r\n"
     "image_marginleft = 143\r\n"
     "color_table = \"GrayScale\"\r\n"
     "color_min = 1\r\n"
     "color_max = 254\r\n"
     "color_lowoutlier = 255\r\n"
     "color_highoutlier = 0\r\n"
     "color_scaling = 1\r\n"
     "data_autominmax = true\r\n"
     "image_frame = true\r\n"
     "image_title = \"Grayscale Raster Image\"\r\n"
     "currentplot=image(prompt(\"Generate raster image for which dataset?\",currentdataset))\r\n"
     "axis_auto = true\r\n"
     "axis_autospacing = true\r\n"
     "call addaxis(currentplot, 1)\r\n"
     "call addaxis(currentplot, 2)\r\n"
     "user_interactive = true\r\n"},
    {"Import_Weather",
     "* File Import macro - created by  Veltrix\r\n"
     "* Name of macro: Import_Weather\r\n"
     "user_interactive = false\r\n"
     "import_3d = false\r\n"
     "import_3daxis = 1\r\n"
     "import_coldelim = false\r\n"
     "import_byteswap = false\r\n"
     "import_delimiter = 3\r\n"
     "import_dimcolumns = 7\r\n"
     "import_dimrows = 694\r\n"
     "import_dimlayers = 1\r\n"
     "import_filetype = 18\r\n"
     "import_numtype = 1\r\n"
     "import_record = 0\r\n"
     "import_skip = 3\r\n"
     "import_transpose = false\r\n"
     "import_coltitles = true\r\n"
     "import_colautoscale = true\r\n"
     "import_coldatacols = \" 3\"\r\n"
     "import_colplacement = 3\r\n"
     "import_coltargetx = 169\r\n"
     "import_coltargety = 119\r\n"
     "import_colx = 1\r\n"
     "import_colxmax = 4.275e+006\r\n"
     "import_colxmin = 75000\r\n"
     "import_coly = 2\r\n"
     "import_colymax = 2.975e+006\r\n"
     "import_colymin = 25000\r\n"
     "fill_method = 0\r\n"
     "fill_value = -99\r\n"
     "*\r\n"
     "call open(\"\")\r\n"
     "*\r\n"
     "user_interactive = true\r\n"},
};

// Going through MAC_Store puts the samples into the list as well and raises the version once per
// successful store. A macro that already has a sample's name gets the sample's text.
int MAC_InstallSamples(void)
{
    int r = -1;
    for (const MacSample &s : MAC_Samples)
        r = MAC_Store(s.name, s.text, static_cast<int>(std::strlen(s.text)));
    return r;
}
