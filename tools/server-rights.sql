-- The logins' rights in the shop's book, set by tools/server.sh as the administrator in the
-- book's database on every run, so tables an upgrade adds are covered too:
--   psql -v owner=… -v counters=… -v dbname=… < server-rights.sql
-- The counters read and write the rows of every table and set the id sequences (a restore puts
-- them after the rows it loads); they cannot create, alter, drop or empty a table, nor make
-- anything of their own. No other login gets anything in the book.
REVOKE ALL ON DATABASE :"dbname" FROM PUBLIC;
GRANT CONNECT ON DATABASE :"dbname" TO :"counters";
REVOKE ALL ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO :"counters";
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO :"counters";
REVOKE TRUNCATE, REFERENCES, TRIGGER ON ALL TABLES IN SCHEMA public FROM :"counters";
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO :"counters";
ALTER DEFAULT PRIVILEGES FOR ROLE :"owner" IN SCHEMA public
  GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO :"counters";
ALTER DEFAULT PRIVILEGES FOR ROLE :"owner" IN SCHEMA public
  GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO :"counters";
