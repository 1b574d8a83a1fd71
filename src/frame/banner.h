// Start-up banner of the listing.
#pragma once

#include <string_view>

void BANNER(int unit, std::string_view programId, std::string_view title, std::string_view version,
            std::string_view update, std::string_view notes, std::string_view releaseDate,
            std::string_view style);
