#pragma once

// Registers the main window's master-data commands (学员目录, 员工目录, 项目目录, 项目分类,
// 收款方式, 收据备注, 学员班级, 项目单位).
void RegisterMasterDataWindows();
