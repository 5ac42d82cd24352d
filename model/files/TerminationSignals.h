#pragma once

// A descriptor that becomes readable once the process is asked to end (SIGTERM, or SIGHUP when
// its terminal goes), so that a program's event loop can end as after its own Exit. Installs the
// handlers on the first call. -1 where there are no such signals (Windows) or no pipe could be
// made; the signals then end the process as they always do.
int terminationSignalDescriptor();
