#pragma once

// Names the local time zone once for the whole process, before anything
// converts a date: with TZ unset the C library reads the zone file again for
// every local-time conversion, a file-system call per date value that
// dominates the decoding of large data packets and the server's date
// handling. Naming the same file (":/etc/localtime") lets it keep what it
// read; a TZ the installation sets stays as it is. Call it first in main(),
// before any thread starts.
void NameLocalTimeZone();
