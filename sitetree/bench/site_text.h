// The site text the site benchmarks parse, in one place for the parser's benchmark and for the
// benchmark of whole processes: a project's page tree as the host writes it.
#pragma once

#include <string>

// A declaration, the site element, folders nested up to four deep holding pages and further
// folders, pages with five attributes, two spaces of indentation per level, CR LF; as UTF-8.
// The same count of pages always gives the same text.
std::string SiteText(int pages);
