#pragma once

// How the tests' failure messages show the platform's value types.

#include <ostream>

#include "platform/platform.h"

namespace pax {

inline void PrintTo(const Event& e, std::ostream* os) {
  *os << "(" << e.code << ", " << e.action << ", " << e.control << ")";
}

inline void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

inline void PrintTo(Answer a, std::ostream* os) {
  *os << (a == Answer::Yes ? "Yes" : a == Answer::No ? "No" : "NotShown");
}

}  // namespace pax
