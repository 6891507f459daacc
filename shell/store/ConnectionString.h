// The store's connection strings: "URI=file:" followed by the path of the database file.
//
// The module takes the string apart itself and opens the rest as a plain file path, so that
// none of SQLite's own URI parameters ever apply; a string of any other form, one without a
// path, and one carrying further ";"-separated options are refused.
#pragma once

#include <string>
#include <string_view>

namespace Tamsel {

struct ConnectionStringParts {
    bool ok = false;
    std::string path;   // the database file, as SQLite is to open it
    std::string error;  // why the string was refused
};

ConnectionStringParts ParseConnectionString(std::string_view connectionString);

}  // namespace Tamsel
