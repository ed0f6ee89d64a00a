#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A field between double quotes with every inner double quote doubled.
std::string CsvQuote(std::string_view value);
// Splits one line at the separator, honouring double-quoted fields with doubled quotes.
std::vector<std::string> CsvSplit(std::string_view line, char separator);
// A field read as a number: the whole field, without surrounding blanks or quotes, must be a finite
// number, else NaN.
double ReadNumberField(std::string_view field);

} // namespace vantrel
