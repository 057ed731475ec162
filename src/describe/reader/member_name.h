// Inside the reader program: which archive member holds the description, the
// same rule for every format read. Only a member at the top level counts ("./"
// in front of a name is no folder), named FILE_ID.DIZ or DESC.SDI, compared
// case-blind; the first such member wins.
#pragma once

#include <string_view>

bool IsDescriptionName(std::string_view path);
