#pragma once

// Keeps the running process out of core dumps and away from other processes of the same user
// that would read its memory (ptrace), as password managers do: the memory holds the database
// password in the clear while a file is open. Called first thing by the program and the tool.
void keepMemoryPrivate();
