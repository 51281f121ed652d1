// Every module's template types, loaders and serializers, registered once for a whole program.
#pragma once

// Before the command line is read and anything loads; a second call does nothing.
void RegisterAllTypes();
