/*
  Stored procedures of the family database. The selectable ones stand in a
  FROM clause and are joined by their key column; dates come as 'dd.mm.yyyy'
  literals. Sums over nothing are 0, never NULL.

  Conventions of the data they read:
  - a commitment is a DESPES row with PKEMPA NULL; its cancellations are DESPES
    rows with a negative VADEM and PKEMPA = its PKEMP (copying its FICHA and
    classification);
  - liquidations (DESLIQ/VIEWLIQ) and payments (DESPAG/VIEWVAPAG) name the
    commitment's PKEMP; their reversals are negative rows;
  - a deduction of revenue is a revenue account whose code begins with 9.
*/

SET TERM ^ ;

/* Remembers a value of the connection's database context (e.g. '_DB'). */
CREATE PROCEDURE SET_CONTEXTO (
  NOME  VARCHAR(80),
  VALOR VARCHAR(255))
AS
BEGIN
  IF (NOME IS NOT NULL AND TRIM(NOME) <> '') THEN
    RDB$SET_CONTEXT('USER_SESSION', TRIM(NOME), VALOR);
END^

/* Balance of every commitment at a date: one row per commitment made up to
   the date whose amount still to pay is not zero.
     VADEM        amount committed (before cancellations)
     ANULADO      cancellations up to the date (zero or negative)
     LIQUIDADO    liquidated up to the date, net of reversals
     PAGO         paid up to the date, net of reversals
     APAGAR       still to pay = VADEM + ANULADO - PAGO
     PROCESSADO   liquidated and not paid = LIQUIDADO - PAGO
     NPROCESSADO  not yet liquidated = VADEM + ANULADO - LIQUIDADO */
CREATE PROCEDURE CALCULA_APAGAR (
  DATA DATE)
RETURNS (
  PKEMP       INTEGER,
  FICHA       INTEGER,
  VADEM       NUMERIC(15,2),
  ANULADO     NUMERIC(15,2),
  LIQUIDADO   NUMERIC(15,2),
  PAGO        NUMERIC(15,2),
  APAGAR      NUMERIC(15,2),
  PROCESSADO  NUMERIC(15,2),
  NPROCESSADO NUMERIC(15,2))
AS
DECLARE VARIABLE KA INTEGER;
DECLARE VARIABLE SA NUMERIC(15,2);
DECLARE VARIABLE KL INTEGER;
DECLARE VARIABLE SL NUMERIC(15,2);
DECLARE VARIABLE KP INTEGER;
DECLARE VARIABLE SP NUMERIC(15,2);
/* The three sums come as streams in commitment order and are merged with the
   commitments, instead of three lookups per commitment: the statements of the
   year end call this over every commitment of the exercise. */
DECLARE CA CURSOR FOR (SELECT PKEMPA AS K, COALESCE(SUM(VADEM), 0) AS S FROM DESPES
                        WHERE PKEMPA IS NOT NULL AND DATAE <= :DATA GROUP BY PKEMPA ORDER BY PKEMPA);
DECLARE CL CURSOR FOR (SELECT PKEMP AS K, COALESCE(SUM(VADEM), 0) AS S FROM DESLIQ
                        WHERE PKEMP IS NOT NULL AND DATAE <= :DATA GROUP BY PKEMP ORDER BY PKEMP);
DECLARE CP CURSOR FOR (SELECT PKEMP AS K, COALESCE(SUM(VAPAG), 0) AS S FROM DESPAG
                        WHERE PKEMP IS NOT NULL AND DTPAG <= :DATA GROUP BY PKEMP ORDER BY PKEMP);
BEGIN
  OPEN CA;
  OPEN CL;
  OPEN CP;
  FETCH CA INTO :KA, :SA;
  IF (ROW_COUNT = 0) THEN KA = NULL;
  FETCH CL INTO :KL, :SL;
  IF (ROW_COUNT = 0) THEN KL = NULL;
  FETCH CP INTO :KP, :SP;
  IF (ROW_COUNT = 0) THEN KP = NULL;
  FOR SELECT E.PKEMP, E.FICHA, E.VADEM FROM DESPES E
      WHERE E.PKEMPA IS NULL AND E.DATAE <= :DATA
      ORDER BY E.PKEMP
      INTO :PKEMP, :FICHA, :VADEM
  DO
  BEGIN
    ANULADO = 0;
    LIQUIDADO = 0;
    PAGO = 0;
    WHILE (KA IS NOT NULL AND KA < PKEMP) DO
    BEGIN
      FETCH CA INTO :KA, :SA;
      IF (ROW_COUNT = 0) THEN KA = NULL;
    END
    IF (KA = PKEMP) THEN ANULADO = SA;
    WHILE (KL IS NOT NULL AND KL < PKEMP) DO
    BEGIN
      FETCH CL INTO :KL, :SL;
      IF (ROW_COUNT = 0) THEN KL = NULL;
    END
    IF (KL = PKEMP) THEN LIQUIDADO = SL;
    WHILE (KP IS NOT NULL AND KP < PKEMP) DO
    BEGIN
      FETCH CP INTO :KP, :SP;
      IF (ROW_COUNT = 0) THEN KP = NULL;
    END
    IF (KP = PKEMP) THEN PAGO = SP;
    APAGAR = VADEM + ANULADO - PAGO;
    PROCESSADO = LIQUIDADO - PAGO;
    NPROCESSADO = VADEM + ANULADO - LIQUIDADO;
    IF (APAGAR <> 0) THEN
      SUSPEND;
  END
  CLOSE CA;
  CLOSE CL;
  CLOSE CP;
END^

/* Situation of every commitment at a date: one row per commitment made up to
   the date that still has an amount to pay, with its appropriation account,
   its resource kind (DESPES.TIPO) and that amount in VADEM. */
CREATE PROCEDURE CALCULA_SITUACAO (
  DATA DATE)
RETURNS (
  PKEMP INTEGER,
  FICHA INTEGER,
  TIPO  VARCHAR(2),
  VADEM NUMERIC(15,2))
AS
DECLARE VARIABLE ANULADO NUMERIC(15,2);
DECLARE VARIABLE PAGO NUMERIC(15,2);
BEGIN
  FOR SELECT E.PKEMP, E.FICHA, E.TIPO, E.VADEM,
             COALESCE((SELECT SUM(A.VADEM) FROM DESPES A
                        WHERE A.PKEMPA = E.PKEMP AND A.DATAE <= :DATA), 0),
             COALESCE((SELECT SUM(P.VAPAG) FROM DESPAG P
                        WHERE P.PKEMP = E.PKEMP AND P.DTPAG <= :DATA), 0)
      FROM DESPES E
      WHERE E.PKEMPA IS NULL AND E.DATAE <= :DATA
      INTO :PKEMP, :FICHA, :TIPO, :VADEM, :ANULADO, :PAGO
  DO
  BEGIN
    VADEM = VADEM + ANULADO - PAGO;
    IF (VADEM <> 0) THEN
      SUSPEND;
  END
END^

/* Payments and cancellations of every commitment up to a date: one row per
   commitment made up to the date with any movement.
     VAPAG       payments (positive rows)
     VAPAGANULA  payment reversals (zero or negative); net paid = VAPAG + VAPAGANULA
     VADEMANULA  cancellations of the commitment (zero or negative)
     APAGAR      still to pay = VADEM + VADEMANULA - (VAPAG + VAPAGANULA) */
CREATE PROCEDURE CALCULA_SITUACAO_COM_ANULACAO (
  DATA DATE)
RETURNS (
  PKEMP      INTEGER,
  FICHA      INTEGER,
  VADEM      NUMERIC(15,2),
  VAPAG      NUMERIC(15,2),
  VAPAGANULA NUMERIC(15,2),
  VADEMANULA NUMERIC(15,2),
  LIQUIDADO  NUMERIC(15,2),
  APAGAR     NUMERIC(15,2))
AS
BEGIN
  FOR SELECT E.PKEMP, E.FICHA, E.VADEM,
             COALESCE((SELECT SUM(P.VAPAG) FROM DESPAG P
                        WHERE P.PKEMP = E.PKEMP AND P.DTPAG <= :DATA AND P.VAPAG > 0), 0),
             COALESCE((SELECT SUM(P.VAPAG) FROM DESPAG P
                        WHERE P.PKEMP = E.PKEMP AND P.DTPAG <= :DATA AND P.VAPAG < 0), 0),
             COALESCE((SELECT SUM(A.VADEM) FROM DESPES A
                        WHERE A.PKEMPA = E.PKEMP AND A.DATAE <= :DATA), 0),
             COALESCE((SELECT SUM(L.VADEM) FROM DESLIQ L
                        WHERE L.PKEMP = E.PKEMP AND L.DATAE <= :DATA), 0)
      FROM DESPES E
      WHERE E.PKEMPA IS NULL AND E.DATAE <= :DATA
      INTO :PKEMP, :FICHA, :VADEM, :VAPAG, :VAPAGANULA, :VADEMANULA, :LIQUIDADO
  DO
  BEGIN
    APAGAR = VADEM + VADEMANULA - (VAPAG + VAPAGANULA);
    IF (VAPAG <> 0 OR VAPAGANULA <> 0 OR VADEMANULA <> 0 OR APAGAR <> 0) THEN
      SUSPEND;
  END
END^

/* Execution of every appropriation account of the exercise's budget (accounts
   of carried-over commitments, BALCO 3211..., are left out), one row per FICHA:
     DOTAC               initial appropriation
     ALTDO / ALTMES      appropriation changes up to the end date / within the dates
     EMPMES / EMPATUAL   committed within the dates / up to the end date, net of cancellations
     LIQMES / LIQATUAL   liquidated, the same way
     PAGOMES / PAGOATUAL paid, the same way
   CATEGORIA, GRUPO, MODALIDADE, ELEMENTO and DESDOBRO are the parts of CATEC
   ("c.g.mm.ee.dd"). Reserve commitments (TPEM 'RD'), their cancellations and
   their liquidations and payments count only when the option begins with T,
   S or Y (any case). The option is the session's context variable
   USER_SESSION.RD_DESPESANIVEL when it is set (a report chooses it for its
   own connection without touching the entity record every program shares),
   else CADCLI.RD_DESPESANIVEL. */
CREATE PROCEDURE DESPESA_NIVEL (
  DATAI DATE,
  DATAF DATE)
RETURNS (
  FICHA      INTEGER,
  CATEC      VARCHAR(20),
  CATEGORIA  VARCHAR(1),
  GRUPO      VARCHAR(1),
  MODALIDADE VARCHAR(2),
  ELEMENTO   VARCHAR(2),
  DESDOBRO   VARCHAR(2),
  VINGRUPO   VARCHAR(3),
  VINCODIGO  VARCHAR(3),
  DOTAC      NUMERIC(15,2),
  ALTDO      NUMERIC(15,2),
  ALTMES     NUMERIC(15,2),
  EMPMES     NUMERIC(15,2),
  EMPATUAL   NUMERIC(15,2),
  LIQMES     NUMERIC(15,2),
  LIQATUAL   NUMERIC(15,2),
  PAGOMES    NUMERIC(15,2),
  PAGOATUAL  NUMERIC(15,2))
AS
DECLARE VARIABLE INCRD SMALLINT;
DECLARE VARIABLE OPCAO VARCHAR(255);
BEGIN
  INCRD = 0;
  OPCAO = RDB$GET_CONTEXT('USER_SESSION', 'RD_DESPESANIVEL');
  IF (OPCAO IS NULL) THEN
    SELECT FIRST 1 RD_DESPESANIVEL FROM CADCLI INTO :OPCAO;
  IF (UPPER(LEFT(TRIM(COALESCE(OPCAO, '')), 1)) IN ('T', 'S', 'Y')) THEN
    INCRD = 1;

  FOR SELECT D.FICHA, D.CATEC, D.VINGRUPO, D.VINCODIGO, COALESCE(D.DOTAC, 0)
      FROM DESDIS D
      WHERE D.BALCO IS NULL OR D.BALCO NOT LIKE '3211%'
      ORDER BY D.FICHA
      INTO :FICHA, :CATEC, :VINGRUPO, :VINCODIGO, :DOTAC
  DO
  BEGIN
    CATEGORIA = NULLIF(SUBSTRING(COALESCE(CATEC, '') FROM 1 FOR 1), '');
    GRUPO = NULLIF(SUBSTRING(COALESCE(CATEC, '') FROM 3 FOR 1), '');
    MODALIDADE = NULLIF(SUBSTRING(COALESCE(CATEC, '') FROM 5 FOR 2), '');
    ELEMENTO = NULLIF(SUBSTRING(COALESCE(CATEC, '') FROM 8 FOR 2), '');
    DESDOBRO = NULLIF(SUBSTRING(COALESCE(CATEC, '') FROM 11 FOR 2), '');

    SELECT COALESCE(SUM(A.VALOR), 0),
           COALESCE(SUM(CASE WHEN A.DTLAN >= :DATAI THEN A.VALOR ELSE 0 END), 0)
      FROM DESALD A
      WHERE A.FICHA = :FICHA AND A.DTLAN <= :DATAF
      INTO :ALTDO, :ALTMES;

    SELECT COALESCE(SUM(E.VADEM), 0),
           COALESCE(SUM(CASE WHEN E.DATAE >= :DATAI THEN E.VADEM ELSE 0 END), 0)
      FROM DESPES E
      WHERE E.FICHA = :FICHA AND E.DATAE <= :DATAF
        AND (:INCRD = 1 OR (COALESCE(E.TPEM, '') <> 'RD'
             AND NOT EXISTS (SELECT 1 FROM DESPES Y WHERE Y.PKEMP = E.PKEMPA AND Y.TPEM = 'RD')))
      INTO :EMPATUAL, :EMPMES;

    /* Outer joins keep the account's commitments as the driving stream
       (an inner join lets the server scan every liquidation instead). */
    SELECT COALESCE(SUM(L.VADEM), 0),
           COALESCE(SUM(CASE WHEN L.DATAE >= :DATAI THEN L.VADEM ELSE 0 END), 0)
      FROM DESPES E
      LEFT JOIN DESLIQ L ON L.PKEMP = E.PKEMP AND L.DATAE <= :DATAF
      WHERE E.FICHA = :FICHA
        AND (:INCRD = 1 OR COALESCE(E.TPEM, '') <> 'RD')
      INTO :LIQATUAL, :LIQMES;

    SELECT COALESCE(SUM(P.VAPAG), 0),
           COALESCE(SUM(CASE WHEN P.DTPAG >= :DATAI THEN P.VAPAG ELSE 0 END), 0)
      FROM DESPES E
      LEFT JOIN DESPAG P ON P.PKEMP = E.PKEMP AND P.DTPAG <= :DATAF
      WHERE E.FICHA = :FICHA
        AND (:INCRD = 1 OR COALESCE(E.TPEM, '') <> 'RD')
      INTO :PAGOATUAL, :PAGOMES;

    SUSPEND;
  END
END^

/* Execution of every revenue account, one row per FICHA:
     ORCADA_INICIAL  initial forecast (RECDIS.TOTOR)
     ORCADA_ATUAL    forecast with its changes up to the end date
     MES             realised within the dates
     ATUAL           realised up to the end date
   N1..N6 / NOME1..NOME6: the codes and names of the account's classification
   and its ancestors in RECTAB (following CODRE_ORIGEM), placed by their NIVEL;
   NULL where the tree has no code at that level. */
CREATE PROCEDURE RECEITA_NIVEL (
  DATAI DATE,
  DATAF DATE)
RETURNS (
  FICHA          INTEGER,
  CODRE          VARCHAR(30),
  ORCADA_INICIAL NUMERIC(15,2),
  ORCADA_ATUAL   NUMERIC(15,2),
  MES            NUMERIC(15,2),
  ATUAL          NUMERIC(15,2),
  N1 VARCHAR(30), N2 VARCHAR(30), N3 VARCHAR(30),
  N4 VARCHAR(30), N5 VARCHAR(30), N6 VARCHAR(30),
  NOME1 VARCHAR(120), NOME2 VARCHAR(120), NOME3 VARCHAR(120),
  NOME4 VARCHAR(120), NOME5 VARCHAR(120), NOME6 VARCHAR(120))
AS
DECLARE VARIABLE C VARCHAR(30);
DECLARE VARIABLE NOMEC VARCHAR(120);
DECLARE VARIABLE ORIGEM VARCHAR(30);
DECLARE VARIABLE NIVEL SMALLINT;
DECLARE VARIABLE PASSOS INTEGER;
DECLARE VARIABLE ACHOU SMALLINT;
BEGIN
  FOR SELECT R.FICHA, R.CODRE, COALESCE(R.TOTOR, 0)
      FROM RECDIS R
      ORDER BY R.FICHA
      INTO :FICHA, :CODRE, :ORCADA_INICIAL
  DO
  BEGIN
    SELECT COALESCE(SUM(A.VALOR), 0) FROM RECALP A
      WHERE A.FICHA = :FICHA AND A.DTLAN <= :DATAF
      INTO :ORCADA_ATUAL;
    ORCADA_ATUAL = ORCADA_INICIAL + ORCADA_ATUAL;

    SELECT COALESCE(SUM(E.VAREC), 0),
           COALESCE(SUM(CASE WHEN E.DTLAN >= :DATAI THEN E.VAREC ELSE 0 END), 0)
      FROM RECEIT E
      WHERE E.FICHA = :FICHA AND E.DTLAN <= :DATAF
      INTO :ATUAL, :MES;

    N1 = NULL; N2 = NULL; N3 = NULL; N4 = NULL; N5 = NULL; N6 = NULL;
    NOME1 = NULL; NOME2 = NULL; NOME3 = NULL; NOME4 = NULL; NOME5 = NULL; NOME6 = NULL;
    C = CODRE;
    PASSOS = 0;
    WHILE (C IS NOT NULL AND PASSOS < 12) DO
    BEGIN
      ACHOU = 0;
      ORIGEM = NULL;
      FOR SELECT FIRST 1 T.NIVEL, T.NOMRE, T.CODRE_ORIGEM FROM RECTAB T
          WHERE T.CODRE = :C
          INTO :NIVEL, :NOMEC, :ORIGEM
      DO
        ACHOU = 1;
      IF (ACHOU = 0) THEN
        C = NULL;
      ELSE
      BEGIN
        IF (NIVEL = 1) THEN BEGIN N1 = C; NOME1 = NOMEC; END
        ELSE IF (NIVEL = 2) THEN BEGIN N2 = C; NOME2 = NOMEC; END
        ELSE IF (NIVEL = 3) THEN BEGIN N3 = C; NOME3 = NOMEC; END
        ELSE IF (NIVEL = 4) THEN BEGIN N4 = C; NOME4 = NOMEC; END
        ELSE IF (NIVEL = 5) THEN BEGIN N5 = C; NOME5 = NOMEC; END
        ELSE IF (NIVEL = 6) THEN BEGIN N6 = C; NOME6 = NOMEC; END
        IF (ORIGEM IS NULL OR ORIGEM = C) THEN
          C = NULL;
        ELSE
          C = ORIGEM;
      END
      PASSOS = PASSOS + 1;
    END
    SUSPEND;
  END
END^

/* FUNDEB contributions deducted from revenue (deduction accounts whose code
   begins with 95 or 97) whose code matches the LIKE pattern CODIGO. Always one
   row; amounts keep the deductions' sign (negative), callers take ABS:
     PREV_INICIAL  initial forecast          PREV_ATUAL  with changes up to the end
     PERIODO       realised within the dates ACUMULADO   realised up to the end
     PERC          ACUMULADO / PREV_ATUAL x 100 (0 without a forecast) */
CREATE PROCEDURE DEDUCOES_FUNDEB (
  DATAI  DATE,
  DATAF  DATE,
  CODIGO VARCHAR(30))
RETURNS (
  PREV_INICIAL NUMERIC(15,2),
  PREV_ATUAL   NUMERIC(15,2),
  PERIODO      NUMERIC(15,2),
  ACUMULADO    NUMERIC(15,2),
  PERC         DOUBLE PRECISION)
AS
BEGIN
  SELECT COALESCE(SUM(R.TOTOR), 0) FROM RECDIS R
    WHERE R.CODRE LIKE :CODIGO AND (R.CODRE LIKE '95%' OR R.CODRE LIKE '97%')
    INTO :PREV_INICIAL;

  SELECT COALESCE(SUM(A.VALOR), 0) FROM RECALP A
    JOIN RECDIS R ON R.FICHA = A.FICHA
    WHERE R.CODRE LIKE :CODIGO AND (R.CODRE LIKE '95%' OR R.CODRE LIKE '97%')
      AND A.DTLAN <= :DATAF
    INTO :PREV_ATUAL;
  PREV_ATUAL = PREV_INICIAL + PREV_ATUAL;

  SELECT COALESCE(SUM(E.VAREC), 0),
         COALESCE(SUM(CASE WHEN E.DTLAN >= :DATAI THEN E.VAREC ELSE 0 END), 0)
    FROM RECEIT E
    JOIN RECDIS R ON R.FICHA = E.FICHA
    WHERE R.CODRE LIKE :CODIGO AND (R.CODRE LIKE '95%' OR R.CODRE LIKE '97%')
      AND E.DTLAN <= :DATAF
    INTO :ACUMULADO, :PERIODO;

  IF (PREV_ATUAL <> 0) THEN
    PERC = CAST(ACUMULADO AS DOUBLE PRECISION) / CAST(PREV_ATUAL AS DOUBLE PRECISION) * 100;
  ELSE
    PERC = 0;
  SUSPEND;
END^

/* Payments within the dates, one row per payment (reversals negative), with
   the payment order that paid them. */
CREATE PROCEDURE VIEWVAPAG_ORDPG (
  DATAI DATE,
  DATAF DATE)
RETURNS (
  PKEMP INTEGER,
  ORDPG INTEGER,
  CONTA INTEGER,
  DTPAG DATE,
  VAPAG NUMERIC(15,2))
AS
BEGIN
  FOR SELECT P.PKEMP, P.ORDPG, P.CONTA, P.DTPAG, P.VAPAG
      FROM DESPAG P
      WHERE P.DTPAG BETWEEN :DATAI AND :DATAF
      ORDER BY P.DTPAG, P.PKPAG
      INTO :PKEMP, :ORDPG, :CONTA, :DTPAG, :VAPAG
  DO
    SUSPEND;
END^

SET TERM ; ^

COMMIT;
