#ifndef WEBENGINEENVIRONMENT_H
#define WEBENGINEENVIRONMENT_H

// Call before the application object exists: the web engine refuses to start
// as root unless its sandbox is off, so it is turned off for root only.
void prepareWebEngineEnvironment();

#endif // WEBENGINEENVIRONMENT_H
