#ifndef WEBENGINEENVIRONMENT_H
#define WEBENGINEENVIRONMENT_H

// Call before the application object exists: the web engine refuses to start
// as root unless its sandbox is off, so it is turned off for root only; and
// its renderer processes are limited, so that the pages of all Flash controls
// share one renderer instead of some 200 MiB each.
void prepareWebEngineEnvironment();

#endif // WEBENGINEENVIRONMENT_H
