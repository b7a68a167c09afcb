// The summary line that ends quorin-check's report.
#pragma once

#include <string>

#include "companion/check_control_file.h"
#include "companion/finding.h"

std::string SummaryLine(const std::string& file, const CheckSummary& summary);
