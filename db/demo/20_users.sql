-- The demo user signs in with a password: sign-in is switched on, and the user "demo" has a
-- stored password (hexadecimal text of the ciphered password record; see the README's
-- development settings for the password itself). The owner entity, its rights in this
-- database and its owner, packhouse and system defaults are in 01_demo.sql.

INSERT INTO tblUsers (UserID, UserName, Password) VALUES (1, 'demo', '3CA7A8468654F4DB63F0')
ON CONFLICT (UserID) DO UPDATE SET UserName = EXCLUDED.UserName, Password = EXCLUDED.Password;

UPDATE tblSharedGlobal SET JAZSignIn = 1, DefJazUser = 'demo';
