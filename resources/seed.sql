-- The first rows of a new database.

insert into xt_accountset(accountsetid,cfgkey,cfgvalues,name,remark,typeflag) values
  (1,'softname','','软件标题','主窗口标题，为空时使用默认标题',0),
  (2,'rowcnt','4','收据明细行数','明细收据表格的行数',0),
  (3,'editminus','0','允许负数金额','1---是   0---否',0),
  (4,'receiptsample','0','简易收据模式','1---是   0---否',0),
  (5,'amtpoint','-1','金额小数位数','-1为按输入，0至5为固定小数位数',0);

insert into xt_billconfig(billconfigid,billtype,billmark,codetype,separator,startno,example,tablename,dateseparator,notype) values
  (1,'收费项目','XM','自定义','','0001','XM0001','aa_goods',0,0),
  (2,'学员资料','XY','自定义','','0001','XY0001','aa_company',0,0),
  (3,'员工资料','YG','自定义','','001','YG001','aa_staff',0,0),
  (4,'收款收据','SJ','年月日','','0001','SJ201704120001','ss_sale',0,1);

insert into g_config(recid,gridname,defaultcaption,colcaption,colwidth,colno,defaultwidth,defaultcolno) values
  (1,'单据录入明细','序','序',30,0,30,0),
  (2,'单据录入明细','编号','编号',90,1,90,1),
  (3,'单据录入明细','名称','名称',150,2,150,2),
  (4,'单据录入明细','规格','规格',80,3,80,3),
  (5,'单据录入明细','单位','单位',60,4,60,4),
  (6,'单据录入明细','数量','数量',60,5,60,5),
  (7,'单据录入明细','单价','单价',80,6,80,6),
  (8,'单据录入明细','金额','金额',90,7,90,7),
  (9,'单据录入明细','备注','备注',120,8,120,8);

insert into aa_staff(tablecode,name,namecode,type,loginflag,staffid,loginpwd,idlemin,printpreview,defaultprint) values
  ('YG001','系统管理员','XTGLY','管理员',1,1,'',0,1,0);

insert into xt_tablekey(tablename,maxkey) values ('aa_staff',1);

insert into xt_userloginpwd(name,pwd) values ('系统管理员','');

insert into xt_userinfo(userinfoid,username,linkman,phone,fax,zip,adr,remark) values
  (1,'岚帆软件（请填写贵单位名称）','','','','','','');

insert into pr_printcfg(RecID,stylename,MydefineName,PrintFile,defaultstyle,DefaultName,curno) values
  (1,'收据','收据','ss_sale1.fr3',1,'收据',1);
