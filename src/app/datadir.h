// The installed data directory, where the help file lives for database
// directories that hold none of their own.
#pragma once

#include <string>

// An installed data file: in the data directory beside the running program
// (its relative place fixed when it was built, so an install can be moved),
// else in the absolute one fixed at build time; empty when neither holds it.
std::string installedfile(const std::string& name);
// The help file to show: orrery.hlp of the database directory when there is
// one, else the installed one, else the name alone (help then says it has none).
std::string helpfilepath();
