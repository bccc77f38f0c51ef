/* Rows every family database starts with. */

/* Structure version: above 15343 the database supports contexts (DB columns). */
INSERT INTO VERSAO (NROSCRIPT) VALUES (15400);

COMMIT;
