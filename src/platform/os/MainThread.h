#pragma once

namespace os {

// Objects that only ever run on the main run loop call this where a lock
// would otherwise stand: it logs and stops a debug build when another thread
// reaches in, instead of hiding the race behind a mutex. `where` names the
// caller in the log line.
void checkMainThread(const char* where);

} // namespace os
