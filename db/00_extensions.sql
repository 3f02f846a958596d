-- Extensions and schemas the rest of the schema stands on.
-- citext: text columns compare without regard to case, as the programs expect of codes,
-- references and user names.
CREATE EXTENSION IF NOT EXISTS citext;

-- The programs call some server functions by their owner-qualified name (dbo.f_zeropad ...).
CREATE SCHEMA IF NOT EXISTS dbo;
