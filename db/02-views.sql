/*
  Views over the execution tables.
*/

/* Liquidations: one row per liquidation or reversal (negative VADEM). */
CREATE VIEW VIEWLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VENCI, VADEM) AS
  SELECT L.PKLIQ, L.PKEMP, L.NUMSUB, L.DATAE, L.VENCI, L.VADEM
  FROM DESLIQ L;

/* Payments: one row per payment or reversal (negative VAPAG). */
CREATE VIEW VIEWVAPAG (PKPAG, PKEMP, ORDPG, CONTA, DTPAG, VAPAG) AS
  SELECT P.PKPAG, P.PKEMP, P.ORDPG, P.CONTA, P.DTPAG, P.VAPAG
  FROM DESPAG P;

COMMIT;
