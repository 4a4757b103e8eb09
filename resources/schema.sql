-- The database as first shipped (oldest layout). The login's upgrade steps add the later
-- tables, columns and option rows, so they stay the one definition of them.
-- Booleans are 0/1; dates are ISO texts; names and codes compare without case.

create table ss_sale (
  saleid integer primary key,
  billdate datetime,
  billcode varchar(50) collate nocase,
  opname varchar(50) collate nocase,
  companyname varchar(100) collate nocase,
  stuclassname varchar(50) collate nocase,
  linkman varchar(50),
  phone varchar(100),
  adr varchar(100),
  zgname varchar(50),
  kjname varchar(50),
  skrname varchar(50),
  skfsname varchar(50) collate nocase,
  remark varchar(255) collate nocase,
  totalamt double default 0,
  cnamt varchar(100),
  f1 varchar(20), j1 varchar(20), y1 varchar(20), s1 varchar(20), b1 varchar(20),
  q1 varchar(20), w1 varchar(20), sw1 varchar(20), bw1 varchar(20), qw1 varchar(20),
  printqty integer not null default 0,
  content text
);

create table ss_saledetail (
  saleid integer,
  saledetailid integer primary key,
  tablecode varchar(50) collate nocase,
  name varchar(100) collate nocase,
  goodsmodal varchar(100),
  unit_name varchar(50) collate nocase,
  qty double default 0,
  price double default 0,
  amt double default 0,
  remark varchar(255) collate nocase,
  f1 varchar(20), j1 varchar(20), y1 varchar(20), s1 varchar(20), b1 varchar(20),
  q1 varchar(20), w1 varchar(20), sw1 varchar(20), bw1 varchar(20), qw1 varchar(20)
);

create table aa_company (
  companyid integer primary key,
  tablecode varchar(50) collate nocase,
  name varchar(100) collate nocase,
  namecode varchar(100) collate nocase,
  linkman varchar(50),
  stuclass_name varchar(50) collate nocase,
  phone varchar(100),
  adr varchar(100),
  remark varchar(50)
);

create table aa_stuclass (
  name varchar(50) collate nocase,
  namecode varchar(50) collate nocase,
  stuclassid integer primary key
);

create table aa_unit (
  name varchar(50) collate nocase,
  namecode varchar(50) collate nocase,
  unitid integer primary key
);

create table aa_chargetype (
  name varchar(50) collate nocase,
  namecode varchar(50) collate nocase,
  chargetypeid integer primary key
);

create table aa_remark (
  name varchar(50) collate nocase,
  namecode varchar(50) collate nocase,
  remarkid integer primary key
);

create table aa_goods (
  tablecode varchar(50) collate nocase,
  name varchar(100) collate nocase,
  namecode varchar(100) collate nocase,
  goodstypeid integer default 0,
  goodsmodal varchar(100),
  unit_name varchar(50) collate nocase,
  price double default 0,
  barcode varchar(50) collate nocase,
  goodsid integer primary key
);

create table aa_goodstype (
  name varchar(50) collate nocase,
  namecode varchar(50) collate nocase,
  tablecode varchar(50) collate nocase,
  parentid integer default -1,
  levelcode varchar(50) collate nocase,
  goodstypeid integer primary key
);

create table aa_staff (
  tablecode varchar(50) collate nocase,
  name varchar(100) collate nocase,
  namecode varchar(100) collate nocase,
  type varchar(50),
  loginflag integer not null default 0,
  staffid integer primary key,
  loginpwd varchar(50),
  idlemin integer default 0,
  printpreview integer not null default 0,
  defaultprint integer not null default 0
);

create table pr_printcfg (
  RecID integer primary key autoincrement,
  stylename varchar(50) collate nocase,
  MydefineName varchar(50),
  PrintFile varchar(255),
  defaultstyle integer not null default 0,
  DefaultName varchar(50),
  curno integer default 0
);

create table xt_tablekey (
  tablename varchar(50) collate nocase primary key,
  maxkey integer default 0
);

create table xt_log (
  opname varchar(50) collate nocase,
  opdate datetime,
  opcontent varchar(255),
  billcode varchar(50) collate nocase,
  billid integer,
  logflag integer,
  logid integer primary key
);

create table xt_billconfig (
  billconfigid integer primary key,
  billtype varchar(20),
  billmark varchar(8),
  codetype varchar(6),
  separator varchar(1),
  startno varchar(8),
  example varchar(50),
  tablename varchar(50) collate nocase,
  dateseparator integer not null default 0,
  notype integer not null default 0
);

create table xt_accountset (
  accountsetid integer primary key,
  cfgkey varchar(50) collate nocase,
  cfgvalues varchar(255),
  name varchar(50),
  remark varchar(255),
  typeflag integer default 0
);

create table xt_userinfo (
  userinfoid integer primary key,
  username varchar(200),
  linkman varchar(50),
  phone varchar(100),
  fax varchar(50),
  zip varchar(10),
  adr varchar(100),
  remark varchar(500)
);

create table xt_userloginpwd (
  name varchar(50) collate nocase,
  pwd varchar(50)
);

create table g_config (
  recid integer primary key,
  gridname varchar(50) collate nocase,
  defaultcaption varchar(50) collate nocase,
  colcaption varchar(50),
  colwidth double,
  colno integer,
  defaultwidth double,
  defaultcolno integer
);

-- Lists and lookups that grow with the school's records.
create index ix_ss_saledetail_saleid on ss_saledetail(saleid);
create index ix_ss_sale_billdate on ss_sale(billdate);
create index ix_ss_sale_billcode on ss_sale(billcode);
create index ix_ss_sale_company on ss_sale(companyname, stuclassname);
create index ix_xt_log_bill on xt_log(billid, logflag);
create index ix_xt_log_opdate on xt_log(opdate);
create index ix_aa_company_name on aa_company(name, stuclass_name);
create index ix_aa_company_tablecode on aa_company(tablecode);
create index ix_aa_goods_tablecode on aa_goods(tablecode);
create index ix_aa_goods_barcode on aa_goods(barcode);
