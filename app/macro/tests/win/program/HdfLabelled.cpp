// No windows.h here: the HDF headers bring their own types.
#include "HdfLabelled.h"

#include <hdf.h>

#include <vector>

// Lists the labels of the tag first, then opens the file only to fetch the element whose label
// matches exactly.
bool Hdf_ReadLabelled(const char *native_path, int tag, const char *label, std::string *out)
{
    enum { LIST = 512, LABEL_MAX = 256 };
    std::vector<uint16> refs(LIST);
    // One flat block of fixed slots: label i starts at byte i * LABEL_MAX, so label 2 starts at
    // 512.
    std::vector<char> labels(static_cast<size_t>(LIST) * LABEL_MAX);
    intn n = DFANlablist(const_cast<char *>(native_path), static_cast<uint16>(tag), refs.data(), labels.data(), LIST,
                         LABEL_MAX, 1);
    // A failed listing gives a negative n, so the loop is skipped and the result is false.
    for (intn i = 0; i < n; ++i) {
        if (std::string(labels.data() + static_cast<size_t>(i) * LABEL_MAX) != label)
            continue;
        int32 fid = Hopen(native_path, DFACC_READ, 0);
        if (fid == FAIL)
            return false;
        int32 length = Hlength(fid, static_cast<uint16>(tag), refs[i]);
        bool ok = length >= 0;
        if (ok) {
            out->assign(static_cast<size_t>(length), '\0');
            // An empty element counts as read without a library call.
            ok = length == 0 || Hgetelement(fid, static_cast<uint16>(tag), refs[i],
                                            reinterpret_cast<uint8 *>(&(*out)[0])) == length;
        }
        Hclose(fid);
        return ok;
    }
    return false;
}
