/*
 * Finds the first table prefix that starts the request and hands back what follows it as the name.
 */
#include "macro/link/MLRequest.h"

#include <cstdio>
#include <cstring>

MlRequestKind VML_ParseRequest(const char *request, char *name)
{
    // The closing space keeps "$getlink " from matching "$getlinkval x", so row order does not
    // matter.
    static const struct { const char *prefix; MlRequestKind kind; } table[] = {
        {"$getlink ", MLR_GETLINK},
        {"$putlink ", MLR_PUTLINK},
        {"$getlinkval ", MLR_GETLINKVAL},
        {"$putlinkval ", MLR_PUTLINKVAL},
    };
    name[0] = 0;
    for (const auto &row : table) {
        const size_t n = std::strlen(row.prefix);
        if (std::strncmp(request, row.prefix, n) == 0) {
            std::snprintf(name, MLR_NAME_MAX + 1, "%s", request + n);
            return row.kind;
        }
    }
    return MLR_MACRO;
}
