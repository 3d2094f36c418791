// SPDX-License-Identifier: GPL-3.0-or-later
// The scoped transaction and savepoint of the SQLite layer: what is left in
// the file after a scope, and failures told instead of claimed as success.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "store/sqlite.h"
#include "tests/support/scratch_folder.h"

namespace store::test {
namespace {

using Rows = std::vector<std::string>;
using Mode = sql::Transaction::Mode;

// Checks that leaving a Transaction or Savepoint scope keeps exactly what was committed or
// released, and that failures are reported. Three connections to one file play the parts: db_ runs
// the scope under test, other_ is a second program whose locks get in its way, and Kept opens a
// fresh reader that can see nothing but committed rows. Cases are lambdas, so the scope objects
// are destroyed when the lambda returns, before the outcome is checked. The file lasts for a whole
// test, so cases must clear up rows and locks for the next one.
class TransactionTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-tx"};  // first made, last removed
  void SetUp() override {
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    path_ = folder_.Path() + "/t.sqlite";
    ASSERT_TRUE(std::ofstream(path_).good());
    ASSERT_TRUE(db_.OpenReadWrite(path_)) << db_.LastError();
    ASSERT_TRUE(db_.Exec("CREATE TABLE t (v TEXT)")) << db_.LastError();
    ASSERT_TRUE(other_.OpenReadWrite(path_)) << other_.LastError();
  }

  // Static, so that the lambdas below can call it without capturing the fixture.
  static bool Put(sql::Database& db, const char* value) {
    sql::Statement insert(db, "INSERT INTO t VALUES (?)");
    return insert.BindText(1, value) && insert.Next() == sql::Statement::Step::Done;
  }
  // What another program finds in the file.
  Rows Kept() {
    sql::Database reader;
    // A failure to open is returned as a row, so the comparison fails and prints the reason.
    if (!reader.OpenReadOnly(path_)) return {"(cannot open: " + reader.LastError() + ")"};
    sql::Statement query(reader, "SELECT v FROM t ORDER BY rowid");
    Rows rows;
    while (query.Next() == sql::Statement::Step::Row) rows.push_back(query.ColumnText(0));
    return rows;
  }
  // Another program in the middle of reading: it holds the file shared, so
  // no commit can take it whole.
  void OtherReads() {
    // BEGIN alone takes no lock; the SELECT takes the shared one, which is then held until other_
    // ends its transaction.
    ASSERT_TRUE(other_.Exec("BEGIN; SELECT count(*) FROM t")) << other_.LastError();
  }

  std::string path_;
  sql::Database db_;
  sql::Database other_;
};

// kept lists the rows another connection must find once run has returned.
struct ScopeCase {
  const char* name;
  std::function<void(sql::Database&)> run;
  Rows kept;
};

TEST_F(TransactionTest, EachScopeLeavesExactlyWhatItKept) {
  const std::vector<ScopeCase> cases = {
      {"transaction left without commit",
       [](sql::Database& db) {
         sql::Transaction tx(db);
         EXPECT_TRUE(tx.ok()) << tx.Error();
         EXPECT_TRUE(Put(db, "a"));
       },
       {}},
      {"immediate transaction left without commit",
       [](sql::Database& db) {
         sql::Transaction tx(db, Mode::Immediate);
         EXPECT_TRUE(Put(db, "a"));
       },
       {}},
      {"committed transaction",
       [](sql::Database& db) {
         sql::Transaction tx(db, Mode::Immediate);
         EXPECT_TRUE(Put(db, "a"));
         EXPECT_TRUE(tx.Commit()) << tx.Error();
       },
       {"a"}},
      {"commit after a rollback",
       [](sql::Database& db) {
         sql::Transaction tx(db);
         EXPECT_TRUE(Put(db, "a"));
         // After this the connection is back to committing each statement by itself, so "b" stays
         // in the file although the later Commit has to fail.
         tx.Rollback();
         EXPECT_TRUE(Put(db, "b"));  // on its own, outside any transaction
         EXPECT_FALSE(tx.Commit()) << "a commit of a rolled back transaction was claimed";
         EXPECT_FALSE(tx.Error().empty());
       },
       {"b"}},
      {"savepoint left without release",
       [](sql::Database& db) {
         sql::Savepoint sp(db, "sp");
         EXPECT_TRUE(sp.ok()) << sp.Error();
         EXPECT_TRUE(Put(db, "a"));
       },
       {}},
      {"savepoint released without a transaction around it",
       [](sql::Database& db) {
         // Outside a transaction, SQLite lets a savepoint open one, and releasing that outermost
         // savepoint commits it.
         sql::Savepoint sp(db, "sp");
         EXPECT_TRUE(Put(db, "a"));
         EXPECT_TRUE(sp.Release()) << sp.Error();
       },
       {"a"}},
      {"savepoint undone inside a committed transaction",
       [](sql::Database& db) {
         sql::Transaction tx(db);
         EXPECT_TRUE(Put(db, "a"));
         {
           // The inner block ends without a release, which undoes "b" alone; "a" and the
           // surrounding transaction carry on.
           sql::Savepoint sp(db, "sp");
           EXPECT_TRUE(Put(db, "b"));
         }
         EXPECT_TRUE(db.InTransaction()) << "undoing the savepoint ended the transaction";
         EXPECT_TRUE(Put(db, "c"));
         EXPECT_TRUE(tx.Commit()) << tx.Error();
       },
       {"a", "c"}},
      {"savepoint released inside a transaction left without commit",
       [](sql::Database& db) {
         sql::Transaction tx(db);
         // Locals are destroyed in reverse order, sp before tx. Releasing sp only hands "a" to the
         // transaction, whose rollback then discards it.
         sql::Savepoint sp(db, "sp");
         EXPECT_TRUE(Put(db, "a"));
         EXPECT_TRUE(sp.Release()) << sp.Error();
       },
       {}},
      {"inner savepoint undone, outer released",
       [](sql::Database& db) {
         sql::Savepoint outer(db, "outer");
         EXPECT_TRUE(Put(db, "a"));
         {
           sql::Savepoint inner(db, "inner");
           EXPECT_TRUE(Put(db, "b"));
         }
         EXPECT_TRUE(outer.Release()) << outer.Error();
       },
       {"a"}},
  };
  for (const ScopeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one table, so rows committed by the previous case are removed first.
    ASSERT_TRUE(db_.Exec("DELETE FROM t")) << db_.LastError();
    c.run(db_);
    EXPECT_FALSE(db_.InTransaction()) << "the scope left a transaction open";
    EXPECT_EQ(Kept(), c.kept);
  }
}

TEST_F(TransactionTest, BusyCommitIsToldAndStaysOpenForARetry) {
  sql::Transaction tx(db_);
  // The insert comes before the other program's read. A pending write tolerates readers up to the
  // commit, which needs the file alone, so it is the commit that fails and not the insert.
  ASSERT_TRUE(Put(db_, "a")) << db_.LastError();
  OtherReads();
  EXPECT_FALSE(tx.Commit()) << "a commit refused by the other program's lock was claimed";
  EXPECT_EQ(tx.Error(), "database is locked");
  EXPECT_EQ(db_.LastCode(), sql::Code::Busy);
  EXPECT_TRUE(db_.InTransaction()) << "the busy commit lost the transaction";
  // Once the reader lets go, the same transaction object can commit without writing "a" again.
  ASSERT_TRUE(other_.Exec("COMMIT")) << other_.LastError();
  EXPECT_TRUE(tx.Commit()) << tx.Error();
  EXPECT_TRUE(tx.Error().empty()) << tx.Error();
  EXPECT_EQ(Kept(), Rows{"a"});
}

TEST_F(TransactionTest, FailedCommitOrBeginKeepsNothing) {
  struct Case {
    const char* name;
    std::function<bool(sql::Database&)> run;  // the scope's claim of success
    std::string error;
  };
  // These lambdas capture the fixture because they need other_ to take the lock in the middle of
  // the scope.
  const std::vector<Case> cases = {
      {"commit while another program reads",
       [this](sql::Database& db) {
         sql::Transaction tx(db);
         EXPECT_TRUE(Put(db, "a"));
         OtherReads();
         // The result is settled before tx is destroyed; its destructor then rolls back what the
         // busy commit left open.
         return tx.Commit();
       },
       "database is locked"},
      {"savepoint's release as the commit while another program reads",
       [this](sql::Database& db) {
         sql::Savepoint sp(db, "sp");
         EXPECT_TRUE(Put(db, "a"));
         OtherReads();
         return sp.Release();
       },
       "database is locked"},
      {"immediate begin while another program writes",
       [this](sql::Database& db) {
         EXPECT_TRUE(other_.Exec("BEGIN IMMEDIATE")) << other_.LastError();
         sql::Transaction tx(db, Mode::Immediate);
         EXPECT_FALSE(tx.ok());
         // Commit is tried even though the begin failed: it has to refuse, and must leave the
         // begin's own message in place.
         const bool committed = tx.Commit();
         EXPECT_EQ(tx.Error(), "database is locked") << "the begin's failure was lost";
         return committed;
       },
       "database is locked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.run(db_)) << "the failure was claimed as success";
    // This is read after the scope's destructor has run, so the message must outlast the rollback.
    EXPECT_EQ(db_.LastError(), c.error) << "the rollback on the way out replaced the failure";
    EXPECT_FALSE(db_.InTransaction());
    // other_ still holds its lock here. It has to be released before the next case, where it
    // begins a transaction anew.
    if (other_.InTransaction()) {
      ASSERT_TRUE(other_.Exec("ROLLBACK")) << other_.LastError();
    }
    EXPECT_EQ(Kept(), Rows{});
  }
}

// The statement that failed inside the scope is what the caller reports,
// after the scope has rolled back.
TEST_F(TransactionTest, RollbackOnTheWayOutKeepsTheFailure) {
  const std::vector<std::pair<const char*, std::function<void(sql::Database&)>>> cases = {
      {"transaction",
       [](sql::Database& db) {
         sql::Transaction tx(db);
         EXPECT_TRUE(Put(db, "a"));
         // An unknown table fails the statement but leaves the transaction open in SQLite, so
         // undoing "a" is up to the scope.
         EXPECT_FALSE(db.Exec("INSERT INTO missing VALUES (1)"));
       }},
      {"savepoint",
       [](sql::Database& db) {
         sql::Savepoint sp(db, "sp");
         EXPECT_TRUE(Put(db, "a"));
         EXPECT_FALSE(db.Exec("INSERT INTO missing VALUES (1)"));
       }},
  };
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    run(db_);
    // A rollback that succeeds would normally clear the error, as a successful Exec does, so the
    // scope has to preserve both message and code.
    EXPECT_EQ(db_.LastError(), "no such table: missing");
    EXPECT_EQ(db_.LastCode(), sql::Code::Other);
    EXPECT_FALSE(db_.InTransaction());
    EXPECT_EQ(Kept(), Rows{});
  }
}

}  // namespace
}  // namespace store::test
