// Least form of the start-up banner until it is built: no lines.
#include "frame/banner.h"

void BANNER(int, std::string_view, std::string_view, std::string_view, std::string_view,
            std::string_view, std::string_view, std::string_view) {}
