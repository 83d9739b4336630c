#pragma once
// Name lookups in the engine test program never reach the system resolver: the program's own
// getaddrinfo answers numeric addresses as usual and refuses every name, loudly (stderr and a list
// the tests read). A test that expects no lookup at all checks that the list stayed empty.

#include <string>
#include <vector>

namespace testing_support {

[[nodiscard]] std::vector<std::string> RefusedLookups();
void ClearRefusedLookups();

}  // namespace testing_support
