#!/usr/bin/python3
"""Writes the import template workbooks into resources/Template/: the first sheet holds only
the heading row, whose headings equal the rows of the wizard's mapping grid, so the wizard
maps every column by itself; the sheet "示例" shows how rows are filled. Needs python3-xlwt;
run by hand, the files are committed (the data folder's Template/ gets them)."""
import os
import xlwt

RECEIPT_HEADER = ["*收据模式(0-有明细模式 1-无明细模式)", "单据编号", "开单日期", "开单人", "*学员姓名", "性别",
                  "学员班级", "联系人", "联系电话", "地址", "主管", "会计", "收款人", "收款方式", "单据备注"]
RECEIPT_LINES = ["*明细行数"] + RECEIPT_HEADER + ["项目编号", "*名称", "规格", "单位", "数量", "单价", "金额",
                                                 "明细备注"]
RECEIPT_COLUMNS = ["*明细列数"] + RECEIPT_HEADER + ["*项目1", "项目2", "项目3", "项目4", "项目5", "项目6", "项目7",
                                                   "项目8", "明细备注"]
ITEMS = ["*编号", "*名称", "规格", "单位", "单价", "条码", "项目类别"]
STUDENTS = ["*学号", "*姓名", "性别", "班级", "联系人", "联系电话", "地址", "入学日期", "交费方式", "天数/日期",
            "下次交费", "结业日期", "备注"]


def header_values(mode, student, date):
    return [mode, "", date, "", student, "女", "一班", "王母", "13800138000", "长街1号", "", "", "", "现金", ""]


# An itemised receipt of two lines: its first row carries the header and the number of its rows.
EXAMPLE_LINES_ITEMISED = [
    [2] + header_values(0, "张三", "2024-09-01") + ["XM0001", "学费", "", "学期", 1, 1200, 1200, ""],
    [""] * 16 + ["XM0002", "书本费", "", "套", 2, 40, 80, ""],
]
# A simple receipt: one row, one item and its amount.
EXAMPLE_LINES_SIMPLE = [
    [1] + header_values(1, "李四", "2024-09-01") + ["", "学费", "", "", 1, 1200, 1200, ""],
]
# Item columns: one receipt per row; a column headed with an item's name holds its amount.
EXAMPLE_COLUMNS_HEADINGS = RECEIPT_COLUMNS[:16] + ["学费", "书本费", "明细备注"]
EXAMPLE_COLUMNS = [[1] + header_values(0, "张三", "2024-09-01") + [1200, 80, ""]]
EXAMPLE_ITEMS = [["XM0001", "学费", "", "学期", 1200, "", "学费类"]]
EXAMPLE_STUDENTS = [["XY0001", "张三", "女", "一班", "王母", "13800138000", "长街1号", "2024-09-01", "固定每月日期",
                     1, "2024-10-01", "", ""]]

TEMPLATES = [
    ("收款收据资料导入模板1.xls", RECEIPT_LINES, RECEIPT_LINES, EXAMPLE_LINES_ITEMISED),
    ("收款收据资料导入模板2.xls", RECEIPT_LINES, RECEIPT_LINES, EXAMPLE_LINES_SIMPLE),
    ("收款收据资料导入模板3.xls", RECEIPT_COLUMNS, EXAMPLE_COLUMNS_HEADINGS, EXAMPLE_COLUMNS),
    ("项目资料导入模板.xls", ITEMS, ITEMS, EXAMPLE_ITEMS),
    ("学员资料导入模板.xls", STUDENTS, STUDENTS, EXAMPLE_STUDENTS),
]


def write_rows(sheet, rows, bold):
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if r == 0:
                sheet.write(r, c, value, bold)
                sheet.col(c).width = 256 * max(10, 2 * len(str(value)) + 2)
            elif value != "":
                sheet.write(r, c, value)


out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Template")
os.makedirs(out_dir, exist_ok=True)
bold = xlwt.easyxf("font: bold on")
for name, headings, example_headings, example_rows in TEMPLATES:
    book = xlwt.Workbook(encoding="utf-8")
    write_rows(book.add_sheet("Sheet1"), [headings], bold)
    write_rows(book.add_sheet("示例"), [example_headings] + example_rows, bold)
    book.save(os.path.join(out_dir, name))
