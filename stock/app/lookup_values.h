#pragma once
// How the stock-control lookups read a statement's value: the first field of the first row;
// the lookup's default when there is no row; the neutral value (empty text, 0) when the
// database refused the statement, which the runner has already reported.

#include <cstdint>
#include <string>

namespace ostrel::stock {

std::string TextOr(const std::string& sql, const std::string& whenNone);
// A whole number of any size the database gives: counts of items, pallets or days grow with
// the seasons, so none is narrowed to 16 bits.
int64_t WholeOr(const std::string& sql, int64_t whenNone);

// An identifier (ItemXID, SaleXID, BayID ...) as it goes into a statement: the decimal text as
// it is, "NULL" for anything that is not a whole number, so no other text reaches SQL here.
std::string IdSql(const std::string& id);

}  // namespace ostrel::stock
