// The report's lines: "FILE:LINE: error|warning|note: text" for a finding, and the summary.
#pragma once

#include <string>

#include "companion/check_control_file.h"
#include "companion/finding.h"

std::string FindingLine(const std::string& file, const Finding& finding);
std::string SummaryLine(const std::string& file, const CheckSummary& summary);
