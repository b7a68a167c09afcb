// The robot's own help text, sent for HELP and for a message without a request line.
#pragma once

#include <cstddef>
#include <string>

// Lines ended with CR; the catalogue follows it in the reply.
std::string HelpText(const std::string& robotName, const std::string& address,
                     size_t requestLimit);
