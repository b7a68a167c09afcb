// The summary line that ends quorin-check's report.
#pragma once

#include <string>

#include "check/check_control_file.h"
#include "check/finding.h"

std::string SummaryLine(const std::string& file, const CheckSummary& summary);
