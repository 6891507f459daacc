#!/usr/bin/env node
// Peer conformance of a sample of records from every domain beyond shared (tars_peer.js covers
// every shared record): each is checked against @tars/stream, an independent Tars
// implementation, as schema.js's checkRecord does: `tars describe` against its table, the same
// bytes bare and wrapped with every field away from its start, each side reading the other's,
// and a new record alike on both sides.
//
//   node records_conformance.js --tool path/to/tamsel-tool --tables tests/protocol/records
'use strict';

const assert = require('assert');
const { setUp, checkRecord } = require('./schema');

const SAMPLE = [
    // longconn
    'TGiftEvent', 'TQueryConnectStatusRsp', 'TSendDanmakuReq', 'TRoomInfoUpdateEvent', 'TEnterRoomEvent',
    // commerce: GoodsSpu has two-byte heads from tag 15, GoodsSku a float, CashoutApply a double
    'GoodsSpu', 'GoodsSku', 'OrderGoodsReq', 'CashoutApply', 'BalanceRsp',
    // social: GetImSessionReq holds tId and tid
    'FriendsList', 'IMMessage', 'GetImSessionReq', 'OfficialMessage', 'UserVirtualRelationMap',
    // app
    'FeedbackReq', 'BannerRsp',
    // avatar
    'PellixAvatar', 'PellixMaterial',
    // accounts
    'UserPrivacySettings', 'LoginRsp', 'AddBanListReq',
    // rooms: RoomSeatMap holds a map in a map
    'LiveRoom', 'RoomSeatMap', 'OnSeatsUserByRoom', 'RichText',
    // tasks
    'ListRankItem4HostCollectActivity', 'UserTaskList', 'ListDailyTaskV1Rsp',
    // content: Article has 29 fields
    'Article', 'Comment', 'Topic',
];

const ctx = setUp('records conformance', process.argv.slice(2));

ctx.check('the sample holds a record of every domain beyond shared, each tabled', () => {
    for (const name of SAMPLE) assert(ctx.schema[name], name + ' has no table');
    const domains = new Set(Object.values(ctx.schema).map((r) => r.domain));
    domains.delete('shared');
    assert.deepStrictEqual([...new Set(SAMPLE.map((n) => ctx.schema[n].domain))].sort(), [...domains].sort());
});

for (const name of SAMPLE) checkRecord(ctx, name);

ctx.finish();
