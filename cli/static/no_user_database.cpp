// Linked only into the wholly static command line. libdsk walks the user database for the home
// folder when HOME is unset; in a static program the C library can only reach that database by
// loading shared modules of its own build at run time. These stand-ins end the walk at once, so a
// static morvane-cli without HOME reads no ~/.libdskrc, as it finds no other per-user file then.
#include <pwd.h>

extern "C" {
struct passwd* __wrap_getpwent() { return nullptr; }
void __wrap_setpwent() {}
void __wrap_endpwent() {}
}
