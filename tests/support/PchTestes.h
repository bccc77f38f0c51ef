#pragma once
// Added to the tests' precompiled header (with cmake/pch.h and GoogleTest):
// the headers that most test units include (counted over the units' include
// lists: the data sets, the SQL layer, the report model, messages, the annex
// run and the demo fixture), with the templates they instantiate, so that
// each unit no longer parses and instantiates them again. Kept to these:
// whole-module headers would make the file larger than what it saves. Every
// unit still includes what it uses; this header only makes that cheaper.

#include <gmock/gmock.h>

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QWidget>

#include "platform/data/Bcd.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSet.h"
#include "platform/data/ProviderSupport.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportLayout.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/Messages.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "rreo/frame/RegistroAnexos.h"
#include "rreo/frame/StoredTables.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"
#include "sqlset/SqlText.h"
#include "sqlset/fb/FbClient.h"
#include "support/DemoFixture.h"
