#pragma once
// Table and column names that go into SQL text as they stand. They come from code and from
// the database's own metadata, never from outside input; a name of any other shape is
// refused before a statement is built.

#include <string>
#include <string_view>

namespace ostrel {

// A plain name: a letter or "_" followed by letters, digits and "_", optionally with one
// schema name and a point in front ("dbo.f_zeropad").
bool IsPlainSqlName(std::string_view name);

// The name itself; throws AppError (invalid procedure call) for a name that is not plain.
const std::string& RequirePlainSqlName(const std::string& name);

}  // namespace ostrel
