#pragma once
// Tables of parse cases for the barcode parsers of both generations.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "domain/barcode_parser.h"

namespace ostrel::domaintest {

// The parts of the last parse as "name=value" in layout order.
inline std::vector<std::string> PartsOf(const BarcodeParser& bc) {
    std::vector<std::string> out;
    for (const clsBarcodePart& part : bc.Layout())
        out.push_back(part.PartName + "=" + bc.GetPartValue(part.PartName, "<none>"));
    return out;
}

struct ParseCase {
    std::string barcode;
    int32_t type;
    int32_t category;
    bool valid;
    bool prefix;
    std::vector<std::string> parts;
};

inline void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.barcode << '"'; }

// Checks one parse against its case.
inline void ExpectParse(BarcodeParser& bc, const ParseCase& c) {
    EXPECT_EQ(bc.ParseBarcode(c.barcode), c.valid);
    EXPECT_EQ(bc.BarcodeType, c.type);
    EXPECT_EQ(bc.BarcodeCategory, c.category);
    EXPECT_EQ(bc.IsValid, c.valid);
    EXPECT_EQ(bc.HasPrefixChar, c.prefix);
    EXPECT_EQ(PartsOf(bc), c.parts);
}

// Test names show the scanned text, so a failing case is found at a glance.
inline std::string ScanTestName(const ::testing::TestParamInfo<ParseCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (char ch : info.param.barcode.substr(0, 20)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

}  // namespace ostrel::domaintest
