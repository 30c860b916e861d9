{ Stand-in for the class library's engine data-access unit: only what the generated units use. }
unit DBTables;

{$mode delphi}

interface

uses SysUtils, Classes, DB, BDE;

type
  TDBDataSet = class(TDataSet)
  private
    FHandle: hDBICur;
  public
    property Handle: hDBICur read FHandle;
  end;

  TTable = class(TDBDataSet)
  private
    FActive, FExclusive: Boolean;
    FDatabaseName, FTableName: string;
  public
    procedure AddIndex(const Name, Fields: string; Options: TIndexOptions);
    property Active: Boolean read FActive;
    property Exclusive: Boolean read FExclusive write FExclusive;
    property DatabaseName: string read FDatabaseName write FDatabaseName;
    property TableName: string read FTableName write FTableName;
  end;

  TDatabase = class(TComponent)
  private
    function GetDataSet(Index: Integer): TDBDataSet;
  public
    function DataSetCount: Integer;
    property DataSets[Index: Integer]: TDBDataSet read GetDataSet;
  end;

  TSession = class(TComponent)
  private
    function GetDatabase(Index: Integer): TDatabase;
  public
    function DatabaseCount: Integer;
    procedure GetAliasParams(const AliasName: string; List: TStrings);
    procedure AddPassword(const Password: string);
    property Databases[Index: Integer]: TDatabase read GetDatabase;
  end;

var
  Session: TSession;

procedure Check(Status: DBIResult);

implementation

procedure TTable.AddIndex(const Name, Fields: string; Options: TIndexOptions);
begin
end;

function TDatabase.GetDataSet(Index: Integer): TDBDataSet;
begin
  Result := nil;
end;

function TDatabase.DataSetCount: Integer;
begin
  Result := 0;
end;

function TSession.GetDatabase(Index: Integer): TDatabase;
begin
  Result := nil;
end;

function TSession.DatabaseCount: Integer;
begin
  Result := 0;
end;

procedure TSession.GetAliasParams(const AliasName: string; List: TStrings);
begin
end;

procedure TSession.AddPassword(const Password: string);
begin
end;

procedure Check(Status: DBIResult);
begin
end;

end.
