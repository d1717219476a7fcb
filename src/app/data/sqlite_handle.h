// The SQLite connection under a file book's Database, for the work the data layer does through
// SQLite's own interface (many rows at once, long statements that must stay answerable). Only
// the data layer includes this: the rest of the program speaks through Database.
#pragma once

#include "app/data/database.h"

struct sqlite3;

// Throws DbError when the connection is not a file book's.
sqlite3 *sqliteHandle(Database &db);
// The connection's last refusal, as Database throws it.
DbError sqliteError(sqlite3 *db);
