-- The digest of the schema files that loaded this database (db/schema_digest.sh), and when,
-- one row written by db/load.sh as the load's last step. A development start compares it with
-- its checkout's files and refuses a database loaded from others; a second load stops, naming
-- both. It is a table of the schema's owner, so that an owner who is no superuser can write it,
-- and read-only to the terminals.
CREATE TABLE tblSchemaDigest (
    SchemaDigest text NOT NULL,
    LoadedAt timestamptz NOT NULL DEFAULT now()
);
