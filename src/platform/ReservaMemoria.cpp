#include "platform/ReservaMemoria.h"

// Any C library header says which C library this is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sqlite3.h>

namespace reservaMemoria {

void ajustar() {
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
#endif
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

} // namespace reservaMemoria
